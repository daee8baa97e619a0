#!/usr/bin/env python3
"""Gives a merged font's duplicated glyphs their characters back.

When pyftmerge joins two files that both hold a glyph (fontsource's basic and extended Latin files share "A", the
space and a few combining marks), it keeps the second file's copy as "<name>.1" and adds a 'locl' substitution that
turns the first into the second for Latin text. The copy is the glyph every Latin text then draws, but no character
maps to it, so a PDF writer that names a glyph's letter from the font's character map (Qt's does) writes no letter
for it and a reader copying the text loses every capital A. This points the characters of each such glyph at the copy
that is drawn: the drawing stays the same and every drawn glyph has its character.

Usage: map_merged_duplicates.py FONT.ttf (rewritten in place).
"""
import sys

from fontTools.ttLib import TTFont


def merged_duplicates(font):
    """The substitutions glyph -> copy of the Latin 'locl' lookups whose targets no character maps to."""
    if "GSUB" not in font:
        return {}
    gsub = font["GSUB"].table
    mapped = set(font.getBestCmap().values())
    pairs = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "locl":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for table in lookup.SubTable:
                if lookup.LookupType == 7:
                    table = table.ExtSubTable
                for source, target in (getattr(table, "mapping", None) or {}).items():
                    if target not in mapped and target.rsplit(".", 1)[0] == source:
                        pairs[source] = target
    return pairs


def main(path):
    font = TTFont(path)
    pairs = merged_duplicates(font)
    if not pairs:
        return 0
    for table in font["cmap"].tables:
        if table.isUnicode():
            for code, glyph in list(table.cmap.items()):
                if glyph in pairs:
                    table.cmap[code] = pairs[glyph]
    font.save(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
