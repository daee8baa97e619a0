#pragma once

#include <QList>
#include <QString>

namespace quorvel::app {

// Pure rules about the characters of a text, for every layer: what a name must not carry and where a text may be cut.
class UnicodeText {
public:
    // The text without control characters (Unicode category Cc: line breaks, tabs, NEL, the escape that starts a
    // terminal code), format controls (Cf: the bidirectional marks, overrides and isolates, zero-width characters) and
    // the line and paragraph separators (U+2028, U+2029), which would make a name show as another name or break the
    // line it is shown on.
    static QString withoutControls(const QString &text);

    // Whether the character ends a line where text is laid out: line feed, carriage return, vertical tab, form feed,
    // NEL (U+0085) and the line and paragraph separators (U+2028, U+2029).
    static bool isLineBreak(char32_t c);
    // Whether the character is one Unicode leaves unseen where a font has no glyph for it (default-ignorable: soft
    // hyphen, joiners, direction controls, variation selectors, tags) or one of the fillers that show as nothing (the
    // Hangul fillers, the Khmer inherent vowels).
    static bool isDefaultIgnorable(char32_t c);
    // The text on one line: each line break (isLineBreak; a carriage return and line feed together are one) a blank.
    static QString onOneLine(const QString &text);
    // The text with each of its line breaks (as onOneLine counts them) the line separator (U+2028), which a text
    // layout starts a new line at and draws as nothing.
    static QString withLineSeparators(const QString &text);

    // The positions between the characters the user sees (grapheme clusters: an emoji, a letter with its combining
    // marks, a flag are one each), from 0 to the text's size.
    static QList<qsizetype> graphemeBoundaries(const QString &text);

    // The longest start of `text` in whole characters (as graphemeBoundaries) whose UTF-8 form takes at most
    // `maxBytes` bytes; the text itself when it fits.
    static QString leftWithinUtf8Bytes(const QString &text, qsizetype maxBytes);

    // A name of user text followed by what the program puts after it, cut to fit.
    struct FittedName {
        QString name;
        bool shortened = false;
    };
    // `text` + `suffix`, with `text` cut to its longest start of whole characters (never half a letter, an emoji or
    // a letter without its marks) for which the whole takes at most `maxBytes` bytes of UTF-8; blanks and dots left
    // at the end of a cut text go too. The suffix (a number, a date, an extension) is never cut. Every name made
    // from user text, of a folder or of a file, is bounded by it.
    static FittedName fittedName(const QString &text, const QString &suffix, qsizetype maxBytes);

    // User text to be set inside a line of the program's own left-to-right text (a title, "description: price"):
    // without controls (withoutControls), and between a first-strong isolate and its end (U+2068 ... U+2069) when it
    // holds right-to-left letters. Without the isolate such a name would draw the numbers after it into its own
    // direction ("Name, 01.02.2025 - 15.03.2025" would show its dates the other way round) and, at the start of a
    // line, turn the whole line; a text without them cannot move its neighbours and is given back as it is.
    static QString isolated(const QString &text);

    // A name from outside (a client, an orderer, a folder, an order's text, an application, a file) as the program
    // shows it, on a screen, in a tip, a notice or a document: as typed, but with its direction controls (embeddings,
    // overrides, isolates, the direction marks) taken out, so that it reads in the order of its letters, as its folder
    // is named: "Kowalski" + U+202E + "gpj.exe" shows as "Kowalskigpj.exe", never as "Kowalskiexe.jpg". A name that
    // holds right-to-left letters is then set between a first-strong isolate and its end (U+2068 ... U+2069), so that
    // it cannot turn the "…", the time or the share after it. Nothing else is taken out: a joiner keeps its emoji
    // whole. The register keeps the name as typed; only what is shown changes.
    static QString shownIsolated(const QString &text);
};

} // namespace quorvel::app
