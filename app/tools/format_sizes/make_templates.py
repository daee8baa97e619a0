#!/usr/bin/env python3
"""Writes the empty template files that the format page opens: <format>.psd and <format>.ai into a folder.

- <format>.psd: a Photoshop document of the format's pixel size, one white RGB background of 8 bits a channel, no
  layers, its merged image compressed with PackBits (RLE), and the print resolution the pixels were counted at
  (300 dpi for paper, 50 dpi for the billboards, 100 dpi for the city light), so that it opens at the right print
  size.
- <format>.ai: a one-page PDF document (which Illustrator opens as its own) whose page is the format's size in
  points, 72 to the inch, white and empty. A PDF page may be at most 14,400 points (200 inches) on a side, so the
  6-metre billboard gets no .ai file.

The InDesign (.idml) and Affinity (.af) templates are not made: the page tells the user that they are missing.

The files are written at build time into the build tree (hundreds of megabytes of white pixels in all, but they
compress to almost nothing), never kept in the repository. The sizes must match the page's own table
(format_size_table.cpp); the format page's tests read every file back and compare.

Usage: make_templates.py <output folder>
       make_templates.py --list      (the names of the files it writes, one a line, for the build)
"""

import os
import struct
import sys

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
