#!/usr/bin/env python3
"""Writes the small TrueType fonts of the font fuzz seed corpus: seed.ttf with
glyphs for 'A', 'V' (a kerned pair) and '#', no name table, and a truncated
copy; layout.ttf with a glyph for every printable ASCII character (the space
empty), U+00E9 and U+2588, enough for text to be laid out in lines; symbol.ttf
with the printable ASCII codes under the symbol map only."""
import struct
import sys


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def simple_glyph(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = struct.pack(">hhhhh", 1, min(xs), min(ys), max(xs), max(ys))
    out += struct.pack(">HH", len(points) - 1, 0)
    out += bytes([0x01] * len(points))
    px = py = 0
    dx = b""
    dy = b""
    for x, y in points:
        dx += struct.pack(">h", x - px)
        dy += struct.pack(">h", y - py)
        px, py = x, y
    out += dx + dy
    return out + b"\0" * (len(out) % 2)


def build(glyphs, advances, segs, pairs, encoding=1):
    """segs: (first code, last code, first glyph); pairs: (left, right, kerning)."""
    glyf = b"".join(glyphs)
    offsets = [0]
    for g in glyphs:
        offsets.append(offsets[-1] + len(g))
    loca = b"".join(struct.pack(">H", o // 2) for o in offsets)
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0x000B, 1000, 0, 0,
                       0, -200, 1000, 800, 0, 8, 2, 0, 0)
    hhea = struct.pack(">Ihhh" + "H" + "h" * 11 + "H", 0x10000, 800, -200, 0, 1000,
                       0, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0, len(glyphs))
    maxp = struct.pack(">I" + "H" * 14, 0x10000, len(glyphs), 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    hmtx = b"".join(struct.pack(">Hh", a, l) for a, l in advances)
    n = len(segs) + 1
    starts = [first for first, _, _ in segs] + [0xFFFF]
    ends = [last for _, last, _ in segs] + [0xFFFF]
    deltas = [(g - first) & 0xFFFF for first, _, g in segs] + [1]
    sub = struct.pack(">%dH" % n, *ends) + b"\0\0" + struct.pack(">%dH" % n, *starts)
    sub += struct.pack(">%dH" % n, *deltas) + b"\0\0" * n
    sub = struct.pack(">HHHHHHH", 4, 14 + len(sub), 0, n * 2, 4, 1, n * 2 - 4) + sub
    cmap = struct.pack(">HHHHI", 0, 1, 3, encoding, 12) + sub
    kern_sub = struct.pack(">HHHH", len(pairs), 12, 1, 0) + b"".join(struct.pack(">HHh", *p) for p in pairs)
    kern = struct.pack(">HH", 0, 1) + struct.pack(">HHH", 0, 6 + len(kern_sub), 1) + kern_sub
    tables = sorted({b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx,
                     b"kern": kern, b"loca": loca, b"maxp": maxp}.items())
    out = struct.pack(">IHHHH", 0x10000, len(tables), 128, 3, len(tables) * 16 - 128)
    offset = 12 + 16 * len(tables)
    body = b""
    for tag, data in tables:
        out += tag + struct.pack(">III", checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + body


UP = [(0, 0), (500, 700), (1000, 0)]
DOWN = [(0, 700), (1000, 700), (500, 0)]
BOX = [(100, -200), (100, 800), (900, 800), (900, -200)]


def font():
    glyphs = [b"", simple_glyph(UP), simple_glyph(DOWN), simple_glyph(BOX)]
    advances = [(500, 0), (1000, 0), (1000, 0), (1000, 100)]
    segs = [(0x23, 0x23, 3), (0x41, 0x41, 1), (0x56, 0x56, 2)]
    return build(glyphs, advances, segs, [(1, 2, -150), (2, 1, -150)])


def layout_font():
    # Glyph 1 is the space; '!' .. '~' follow from glyph 2, then U+00E9 and U+2588.
    shapes = [UP, DOWN, BOX]
    glyphs = [b"", b""] + [simple_glyph(shapes[i % 3]) for i in range(94)]
    glyphs += [simple_glyph(UP), simple_glyph(BOX)]
    advances = [(500, 0), (300, 0)] + [(1000, 0)] * 94 + [(1000, 0), (1000, 100)]
    segs = [(0x20, 0x7E, 1), (0xE9, 0xE9, 96), (0x2588, 0x2588, 97)]
    a, v = 0x41 - 0x20 + 1, 0x56 - 0x20 + 1
    return build(glyphs, advances, segs, [(a, v, -150), (v, a, -150)])


def symbol_font():
    # A symbol font: its only map (platform 3, encoding 0) holds the byte
    # codes 0x20 .. 0x7E at 0xF020 .. 0xF07E.
    glyphs = [b"", b""] + [simple_glyph([UP, DOWN, BOX][i % 3]) for i in range(94)]
    advances = [(500, 0), (300, 0)] + [(1000, 0)] * 94
    return build(glyphs, advances, [(0xF020, 0xF07E, 1)], [], encoding=0)


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    data = font()
    open(folder + "/seed.ttf", "wb").write(data)
    open(folder + "/seed_truncated.ttf", "wb").write(data[: len(data) // 2])
    open(folder + "/not_a_font.bin", "wb").write(b"OTTO" + b"\xff" * 60)
    open(folder + "/layout.ttf", "wb").write(layout_font())
    open(folder + "/symbol.ttf", "wb").write(symbol_font())
