#!/usr/bin/env python3
"""Writes display/font8x16.cpp, the game's 8 x 16 text font in code-page-437
order, from a PC console font in PSF format with a Unicode table.

    python3 tools/psf2cpp.py [FONT.psf.gz [OUTPUT.cpp]]

By default it reads Debian's Uni2-VGA16 console font (package
console-setup-linux, needed only to run this tool) and writes
display/font8x16.cpp next to this script's parent directory. Glyphs the font
does not have are left blank and listed on standard error.
"""

import gzip
import os
import sys

DEFAULT_FONT = "/usr/share/consolefonts/Uni2-VGA16.psf.gz"
DEFAULT_COPYRIGHT = "/usr/share/doc/console-setup-linux/copyright"
DEFAULT_FONT_COPYRIGHT = "/usr/share/doc/console-setup-linux/copyright.fonts.gz"

# The pictures code page 437 shows for the control codes 1-31 and 127.
CP437_GRAPHICS = {
    1: 0x263A, 2: 0x263B, 3: 0x2665, 4: 0x2666, 5: 0x2663, 6: 0x2660,
    7: 0x2022, 8: 0x25D8, 9: 0x25CB, 10: 0x25D9, 11: 0x2642, 12: 0x2640,
    13: 0x266A, 14: 0x266B, 15: 0x263C, 16: 0x25BA, 17: 0x25C4, 18: 0x2195,
    19: 0x203C, 20: 0x00B6, 21: 0x00A7, 22: 0x25AC, 23: 0x21A8, 24: 0x2191,
    25: 0x2193, 26: 0x2192, 27: 0x2190, 28: 0x221F, 29: 0x2194, 30: 0x25B2,
    31: 0x25BC, 127: 0x2302,
}


def cp437_unicode(code):
    """The Unicode character code page 437 shows for byte `code`; None for 0."""
    if code == 0:
        return None  # drawn as an empty cell
    if code in CP437_GRAPHICS:
        return CP437_GRAPHICS[code]
    return ord(bytes([code]).decode("cp437"))


# Marks in a font's Unicode table: the end of a glyph's entries, and the
# start of its sequences (several characters drawn as one glyph).
END, SEQUENCE = -1, -2


def psf1_entries(data, pos):
    """The Unicode table of a version 1 font: 16-bit words."""
    while pos + 1 < len(data):
        value = data[pos] | data[pos + 1] << 8
        yield {0xFFFF: END, 0xFFFE: SEQUENCE}.get(value, value)
        pos += 2


def psf2_entries(data, pos):
    """The Unicode table of a version 2 font: the bytes 0xFF and 0xFE as
    marks, UTF-8 characters between them."""
    while pos < len(data):
        byte = data[pos]
        if byte in (0xFF, 0xFE):
            yield END if byte == 0xFF else SEQUENCE
            pos += 1
            continue
        length = 1
        while pos + length < len(data) and (data[pos + length] & 0xC0) == 0x80:
            length += 1
        yield ord(data[pos:pos + length].decode("utf-8", "replace")[0])
        pos += length


def unicode_table(entries, count):
    """Map from code point to glyph index; sequences are passed over."""
    table, glyph, in_sequence = {}, 0, False
    for value in entries:
        if glyph >= count:
            break
        if value == END:
            glyph += 1
            in_sequence = False
        elif value == SEQUENCE:
            in_sequence = True
        elif not in_sequence:
            table.setdefault(value, glyph)
    return table


def read_psf(data):
    """Glyph bitmaps and a map from Unicode code point to glyph index."""
    if data[:2] == b"\x36\x04":  # version 1
        mode, height = data[2], data[3]
        count = 512 if mode & 0x01 else 256
        width, size, offset = 8, height, 4
        entries, has_table = psf1_entries, mode & 0x06
    elif data[:4] == b"\x72\xb5\x4a\x86":  # version 2
        def word(at):
            return int.from_bytes(data[at:at + 4], "little")
        offset, flags, count = word(8), word(12), word(16)
        size, height, width = word(20), word(24), word(28)
        entries, has_table = psf2_entries, flags & 0x01
    else:
        raise ValueError("not a PSF font")
    glyphs = [data[offset + i * size: offset + (i + 1) * size]
              for i in range(count)]
    table = {}
    if has_table:
        table = unicode_table(entries(data, offset + count * size), count)
    return width, height, glyphs, table


def licence_text(copyright_path, font_copyright_path):
    """The notices that cover the VGA console fonts."""
    lines = []
    with open(copyright_path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("All console fonts"):
                lines.append(line.rstrip())
                break
    lines.append("")
    lines.append("The source font u_vga16.bdf carries this notice:")
    lines.append("")
    with gzip.open(font_copyright_path, "rt", encoding="utf-8") as f:
        text = f.read()
    start = text.index("== u_vga16.bdf")
    end = text.index("\n==", start + 1)
    body = text[start:end].split("\n")[1:]
    while body and not body[0].strip():
        body.pop(0)
    while body and not body[-1].strip():
        body.pop()
    lines.extend(body)
    return lines


def describe(code, char):
    if char is None:
        return "0x%02X" % code
    if 0x20 < char < 0x7F and chr(char) not in "\\":
        return "0x%02X '%s'" % (code, chr(char))
    return "0x%02X U+%04X" % (code, char)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    font_path = argv[1] if len(argv) > 1 else DEFAULT_FONT
    out_path = argv[2] if len(argv) > 2 else os.path.join(
        here, "..", "display", "font8x16.cpp")

    with open(font_path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    width, height, glyphs, table = read_psf(data)
    if width != 8 or height != 16:
        raise SystemExit("font is %d x %d, not 8 x 16" % (width, height))

    rows, missing = [], []
    for code in range(256):
        char = cp437_unicode(code)
        if char is None:
            bitmap = bytes(16)
        elif char in table:
            bitmap = glyphs[table[char]]
        else:
            bitmap = bytes(16)
            missing.append(describe(code, char))
        rows.append((code, char, bitmap))

    out = []
    out.append("// The 8 x 16 text font in code-page-437 order. Generated by")
    out.append("// tools/psf2cpp.py from the console font Uni2-VGA16 of Debian's")
    out.append("// console-setup; do not edit by hand.")
    out.append("//")
    for line in licence_text(DEFAULT_COPYRIGHT, DEFAULT_FONT_COPYRIGHT):
        out.append(("// " + line).rstrip())
    out.append("")
    out.append('#include "display/font.h"')
    out.append("")
    out.append("namespace vorendal {")
    out.append("")
    out.append("const uint8_t kFont8x16[256][16] = {")
    for code, char, bitmap in rows:
        values = ", ".join("0x%02x" % b for b in bitmap)
        out.append("    {%s},  // %s" % (values, describe(code, char)))
    out.append("};")
    out.append("")
    out.append("}  // namespace vorendal")
    out.append("")

    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))
    for name in missing:
        print("no glyph, left blank:", name, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
