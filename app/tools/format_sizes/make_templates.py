#!/usr/bin/env python3
"""Writes the empty template files that the format page opens: <format>.psd, <format>.ai and <format>.idml into a
folder.

- <format>.psd: a Photoshop document of the format's pixel size, one white RGB background of 8 bits a channel, no
  layers, its merged image compressed with PackBits (RLE), and the print resolution the pixels were counted at
  (300 dpi for paper, 50 dpi for the billboards, 100 dpi for the city light), so that it opens at the right print
  size.
- <format>.ai: a one-page PDF document (which Illustrator opens as its own) whose page is the format's size in
  points, 72 to the inch, white and empty. A PDF page may be at most 14,400 points (200 inches) on a side, so the
  6-metre billboard gets no .ai file.

- <format>.idml: an InDesign Markup Language package (Adobe's documented interchange format, which InDesign opens
  as a new document): a ZIP archive whose first entry is the file "mimetype", stored uncompressed, holding
  "application/vnd.adobe.indesign-idml-package", then META-INF/container.xml, designmap.xml, the resources
  (Resources/Graphic.xml, Fonts.xml, Styles.xml, Preferences.xml), one master spread and one spread with one page
  of the format's size in points, single-sided, measured in millimetres, without margins or bleed. An InDesign page
  may be at most 15,552 points (216 inches) on a side, so the 6-metre billboard gets no .idml file either.

The Affinity (.af) templates are not made: the format is closed and undocumented, and the page tells the user that
they are missing.

The files are written at build time into the build tree (hundreds of megabytes of white pixels in all, but they
compress to almost nothing), never kept in the repository. The sizes must match the page's own table
(format_size_table.cpp); the format page's tests read every file back and compare.

Usage: make_templates.py <output folder>
       make_templates.py --list      (the names of the files it writes, one a line, for the build)
"""

import io
import os
import struct
import sys
import zipfile

# Format: millimetres (width, height), pixels (width, height), dots per inch the pixels were counted at.
FORMATS = {
    "A0": ((841, 1189), (9933, 14043), 300),
    "A1": ((594, 841), (7016, 9933), 300),
    "A2": ((420, 594), (4961, 7016), 300),
    "A3": ((297, 420), (3508, 4961), 300),
    "A4": ((210, 297), (2480, 3508), 300),
    "A5": ((148, 210), (1748, 2480), 300),
    "A6": ((105, 148), (1240, 1748), 300),
    "A7": ((74, 105), (874, 1240), 300),
    "A8": ((52, 74), (614, 874), 300),
    "B0": ((1000, 1414), (11811, 16787), 300),
    "B1": ((707, 1000), (8350, 11811), 300),
    "B2": ((500, 707), (5906, 8350), 300),
    "B3": ((353, 500), (4175, 5906), 300),
    "B4": ((250, 353), (2953, 4175), 300),
    "B5": ((176, 250), (2087, 2953), 300),
    "B6": ((125, 176), (1476, 2087), 300),
    "B7": ((88, 125), (1048, 1476), 300),
    "B8": ((62, 88), (732, 1048), 300),
    "C0": ((917, 1297), (10831, 15354), 300),
    "C1": ((648, 917), (7668, 10831), 300),
    "C2": ((458, 648), (5413, 7668), 300),
    "C3": ((324, 458), (3838, 5413), 300),
    "C4": ((229, 324), (2706, 3838), 300),
    "C5": ((162, 229), (1913, 2706), 300),
    "C6": ((114, 162), (1347, 1913), 300),
    "C7": ((81, 114), (957, 1347), 300),
    "C8": ((57, 81), (677, 957), 300),
    "Letter": ((216, 279), (2550, 3300), 300),
    "Legal": ((216, 356), (2550, 4200), 300),
    "DL": ((99, 210), (1170, 2480), 300),
    "DLx3": ((210, 297), (2480, 3508), 300),
    "BB12 504x238": ((5040, 2380), (9921, 4685), 50),
    "BB18 600x300": ((6000, 3000), (11811, 5906), 50),
    "CL 118.5x175": ((1185, 1750), (4665, 6890), 100),
}

PDF_MAX_POINTS = 14400
IDML_MAX_POINTS = 15552


def packbits_row(width, value):
    """One row of `width` equal bytes in PackBits: runs of at most 128."""
    out = bytearray()
    left = width
    while left > 0:
        run = min(left, 128)
        if run == 1:
            out += bytes((0, value))
        else:
            out += bytes(((257 - run) & 0xFF, value))
        left -= run
    return bytes(out)


def psd(width, height, dpi):
    channels = 3
    header = b"8BPS" + struct.pack(">H6xHIIHH", 1, channels, height, width, 8, 3)
    colour_mode_data = struct.pack(">I", 0)
    # ResolutionInfo: horizontal and vertical resolution in 16.16 fixed point, in pixels per inch, sizes in inches.
    resolution = struct.pack(">IHHIHH", dpi << 16, 1, 1, dpi << 16, 1, 1)
    resource = b"8BIM" + struct.pack(">H", 0x03ED) + b"\x00\x00" + struct.pack(">I", len(resolution)) + resolution
    resources = struct.pack(">I", len(resource)) + resource
    layers = struct.pack(">I", 0)
    row = packbits_row(width, 0xFF)
    rows = channels * height
    counts = struct.pack(">H", len(row)) * rows
    return b"".join((header, colour_mode_data, resources, layers, struct.pack(">H", 1), counts, row * rows))


def points(millimetres):
    return round(millimetres * 72 / 25.4, 2)


def number(value):
    return ("%.2f" % value).rstrip("0").rstrip(".")


def pdf(width_mm, height_mm, title):
    width, height = points(width_mm), points(height_mm)
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %s %s] /Resources << >> /Contents 4 0 R >>"
         % (number(width), number(height))).encode(),
        b"<< /Length 0 >>\nstream\n\nendstream",
        ("<< /Title (%s) /Producer (Quorvel) >>" % title).encode(),
    ]
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for index, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % index + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, len(objects), xref)
    return bytes(out)


IDML_MIMETYPE = b"application/vnd.adobe.indesign-idml-package"
IDPKG = "http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging"
DOM_VERSION = "8.0"
XML_HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def idml_part(root, body):
    """One part of the package: the packaging element `root` around `body`."""
    return (XML_HEAD + '<idPkg:%s xmlns:idPkg="%s" DOMVersion="%s">\n%s</idPkg:%s>\n'
            % (root, IDPKG, DOM_VERSION, body, root)).encode("utf-8")


def idml_page(self_id, name, applied_master, width, height):
    """A page of `width` by `height` points in a one-page spread, whose origin is the middle of its left edge."""
    return ('    <Page Self="%s" Name="%s" AppliedMaster="%s" GeometricBounds="0 0 %s %s" '
            'ItemTransform="1 0 0 1 0 %s" MasterPageTransform="1 0 0 1 0 0">\n'
            '      <Properties><PageColor type="enumeration">UseMasterColor</PageColor></Properties>\n'
            '      <MarginPreference ColumnCount="1" ColumnGutter="12" Top="0" Bottom="0" Left="0" Right="0" '
            'ColumnDirection="Horizontal" ColumnsPositions="0 %s"/>\n'
            '    </Page>\n'
            % (self_id, name, applied_master, number(height), number(width), number(-height / 2), number(width)))


def idml(width_mm, height_mm, title):
    width, height = points(width_mm), points(height_mm)
    parts = [
        ("META-INF/container.xml", (
            XML_HEAD +
            '<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">\n'
            '  <rootfiles>\n'
            '    <rootfile full-path="designmap.xml" media-type="text/xml"/>\n'
            '  </rootfiles>\n'
            '</container>\n').encode("utf-8")),
        ("designmap.xml", (
            XML_HEAD +
            '<?aid style="50" type="document" readerVersion="6.0" featureSet="257" product="8.0(370)" ?>\n'
            '<Document xmlns:idPkg="%s" DOMVersion="%s" Self="d" Name="%s" StoryList="" ZeroPoint="0 0" '
            'ActiveLayer="uLayer">\n'
            '  <idPkg:Graphic src="Resources/Graphic.xml"/>\n'
            '  <idPkg:Fonts src="Resources/Fonts.xml"/>\n'
            '  <idPkg:Styles src="Resources/Styles.xml"/>\n'
            '  <idPkg:Preferences src="Resources/Preferences.xml"/>\n'
            '  <Layer Self="uLayer" Name="Layer 1" Visible="true" Locked="false" IgnoreWrap="false" ShowGuides="true" '
            'LockGuides="false" UI="true" Expendable="true" Printable="true">\n'
            '    <Properties><LayerColor type="enumeration">LightBlue</LayerColor></Properties>\n'
            '  </Layer>\n'
            '  <idPkg:MasterSpread src="MasterSpreads/MasterSpread_uMaster.xml"/>\n'
            '  <idPkg:Spread src="Spreads/Spread_uSpread.xml"/>\n'
            '  <Section Self="uSection" Length="1" Name="" ContinueNumbering="true" IncludeSectionPrefix="false" '
            'Marker="" PageStart="uPage" SectionPrefix="" PageNumberStyle="Arabic"/>\n'
            '</Document>\n' % (IDPKG, DOM_VERSION, title + ".indd")).encode("utf-8")),
        ("Resources/Graphic.xml", idml_part("Graphic", (
            '  <Color Self="Color/Black" Model="Process" Space="CMYK" ColorValue="0 0 0 100" '
            'ColorOverride="Specialblack" Name="Black" ColorEditable="false" ColorRemovable="false" Visible="true"/>\n'
            '  <Color Self="Color/Paper" Model="Process" Space="CMYK" ColorValue="0 0 0 0" '
            'ColorOverride="Specialpaper" Name="Paper" ColorEditable="true" ColorRemovable="false" Visible="true"/>\n'
            '  <Color Self="Color/Registration" Model="Registration" Space="CMYK" ColorValue="100 100 100 100" '
            'ColorOverride="Specialregistration" Name="Registration" ColorEditable="false" ColorRemovable="false" '
            'Visible="true"/>\n'
            '  <Swatch Self="Swatch/None" Name="None" ColorEditable="false" ColorRemovable="false" Visible="true"/>\n'
            '  <StrokeStyle Self="StrokeStyle/$ID/Solid" Name="$ID/Solid"/>\n'))),
        ("Resources/Fonts.xml", idml_part("Fonts", "")),
        ("Resources/Styles.xml", idml_part("Styles", (
            '  <RootCharacterStyleGroup Self="uCharacterStyles">\n'
            '    <CharacterStyle Self="CharacterStyle/$ID/[No character style]" Imported="false" '
            'Name="$ID/[No character style]"/>\n'
            '  </RootCharacterStyleGroup>\n'
            '  <RootParagraphStyleGroup Self="uParagraphStyles">\n'
            '    <ParagraphStyle Self="ParagraphStyle/$ID/[No paragraph style]" Imported="false" '
            'Name="$ID/[No paragraph style]"/>\n'
            '    <ParagraphStyle Self="ParagraphStyle/$ID/NormalParagraphStyle" Imported="false" '
            'Name="$ID/NormalParagraphStyle" NextStyle="ParagraphStyle/$ID/NormalParagraphStyle">\n'
            '      <Properties><BasedOn type="string">$ID/[No paragraph style]</BasedOn></Properties>\n'
            '    </ParagraphStyle>\n'
            '  </RootParagraphStyleGroup>\n'
            '  <RootCellStyleGroup Self="uCellStyles">\n'
            '    <CellStyle Self="CellStyle/$ID/[None]" Name="$ID/[None]"/>\n'
            '  </RootCellStyleGroup>\n'
            '  <RootTableStyleGroup Self="uTableStyles">\n'
            '    <TableStyle Self="TableStyle/$ID/[No table style]" Name="$ID/[No table style]"/>\n'
            '    <TableStyle Self="TableStyle/$ID/[Basic Table]" Name="$ID/[Basic Table]"/>\n'
            '  </RootTableStyleGroup>\n'
            '  <RootObjectStyleGroup Self="uObjectStyles">\n'
            '    <ObjectStyle Self="ObjectStyle/$ID/[None]" Name="$ID/[None]"/>\n'
            '    <ObjectStyle Self="ObjectStyle/$ID/[Normal Graphics Frame]" Name="$ID/[Normal Graphics Frame]"/>\n'
            '    <ObjectStyle Self="ObjectStyle/$ID/[Normal Text Frame]" Name="$ID/[Normal Text Frame]"/>\n'
            '  </RootObjectStyleGroup>\n'))),
        ("Resources/Preferences.xml", idml_part("Preferences", (
            '  <DocumentPreference PageHeight="%s" PageWidth="%s" PagesPerDocument="1" FacingPages="false" '
            'DocumentBleedTopOffset="0" DocumentBleedBottomOffset="0" DocumentBleedInsideOrLeftOffset="0" '
            'DocumentBleedOutsideOrRightOffset="0" DocumentBleedUniformSize="true" SlugTopOffset="0" '
            'SlugBottomOffset="0" SlugInsideOrLeftOffset="0" SlugRightOrOutsideOffset="0" '
            'DocumentSlugUniformSize="false" PageOrientation="%s" ColumnDirection="Horizontal" Intent="PrintIntent" '
            'AllowPageShuffle="true" PageBinding="LeftToRight"/>\n'
            '  <MarginPreference ColumnCount="1" ColumnGutter="12" Top="0" Bottom="0" Left="0" Right="0" '
            'ColumnDirection="Horizontal" ColumnsPositions="0 %s"/>\n'
            '  <ViewPreference HorizontalMeasurementUnits="Millimeters" VerticalMeasurementUnits="Millimeters"/>\n'
            % (number(height), number(width), "Landscape" if width > height else "Portrait", number(width))))),
        ("MasterSpreads/MasterSpread_uMaster.xml", idml_part("MasterSpread", (
            '  <MasterSpread Self="uMaster" Name="A-Master" NamePrefix="A" BaseName="Master" ShowMasterItems="true" '
            'PageCount="1" OverriddenPageItemProps="" PrimaryTextFrame="n" ItemTransform="1 0 0 1 0 0">\n'
            '    <Properties><PageColor type="enumeration">UseMasterColor</PageColor></Properties>\n'
            + idml_page("uMasterPage", "A", "n", width, height) +
            '  </MasterSpread>\n'))),
        ("Spreads/Spread_uSpread.xml", idml_part("Spread", (
            '  <Spread Self="uSpread" PageCount="1" BindingLocation="0" AllowPageShuffle="true" '
            'ItemTransform="1 0 0 1 0 0" ShowMasterItems="true" FlattenerOverride="Default">\n'
            + idml_page("uPage", "1", "uMaster", width, height) +
            '  </Spread>\n'))),
    ]
    out = io.BytesIO()
    # A fixed time in every entry, so the same format gives the same bytes at every build.
    stamp = (2024, 1, 1, 0, 0, 0)
    with zipfile.ZipFile(out, "w") as package:
        mimetype = zipfile.ZipInfo("mimetype", stamp)
        mimetype.compress_type = zipfile.ZIP_STORED
        package.writestr(mimetype, IDML_MIMETYPE)
        for name, data in parts:
            entry = zipfile.ZipInfo(name, stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            package.writestr(entry, data)
    return out.getvalue()


def write(path, data):
    temporary = path + ".part"
    with open(temporary, "wb") as file:
        file.write(data)
    os.replace(temporary, path)


def templates():
    """(file name, function making its bytes) of every template."""
    for name, ((width_mm, height_mm), (width_px, height_px), dpi) in FORMATS.items():
        yield name + ".psd", lambda w=width_px, h=height_px, d=dpi: psd(w, h, d)
        if max(points(width_mm), points(height_mm)) <= PDF_MAX_POINTS:
            yield name + ".ai", lambda w=width_mm, h=height_mm, n=name: pdf(w, h, "Szablon_" + n)
        if max(points(width_mm), points(height_mm)) <= IDML_MAX_POINTS:
            yield name + ".idml", lambda w=width_mm, h=height_mm, n=name: idml(w, h, "Szablon_" + n)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if sys.argv[1] == "--list":
        for file_name, _ in templates():
            print(file_name)
        return
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for file_name, make in templates():
        write(os.path.join(folder, file_name), make())


if __name__ == "__main__":
    main()
