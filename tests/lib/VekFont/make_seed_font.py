#!/usr/bin/env python3
"""Writes the small TrueType fonts of the font fuzz seed corpus: glyphs for
'A', 'V' (a kerned pair) and '#', no name table, and a truncated copy."""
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


def font():
    glyphs = [b"",
              simple_glyph([(0, 0), (500, 700), (1000, 0)]),
              simple_glyph([(0, 700), (1000, 700), (500, 0)]),
              simple_glyph([(100, -200), (100, 800), (900, 800), (900, -200)])]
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
    hmtx = b"".join(struct.pack(">Hh", a, l) for a, l in [(500, 0), (1000, 0), (1000, 0), (1000, 100)])
    segs = [(0x23, 3), (0x41, 1), (0x56, 2)]
    n = len(segs) + 1
    ends = [c for c, _ in segs] + [0xFFFF]
    deltas = [(g - c) & 0xFFFF for c, g in segs] + [1]
    sub = struct.pack(">%dH" % n, *ends) + b"\0\0" + struct.pack(">%dH" % n, *ends)
    sub += struct.pack(">%dH" % n, *deltas) + b"\0\0" * n
    sub = struct.pack(">HHHHHHH", 4, 14 + len(sub), 0, n * 2, 4, 1, n * 2 - 4) + sub
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    pairs = [(1, 2, -150), (2, 1, -150)]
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


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    data = font()
    open(folder + "/seed.ttf", "wb").write(data)
    open(folder + "/seed_truncated.ttf", "wb").write(data[: len(data) // 2])
    open(folder + "/not_a_font.bin", "wb").write(b"OTTO" + b"\xff" * 60)
