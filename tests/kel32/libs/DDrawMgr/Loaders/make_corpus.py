#!/usr/bin/env python3
"""Writes the seed corpora of the BMP, PCX and PID fuzz targets
(tests/fuzz/corpus/{bmp,pcx,pid}): good files, cut-off files, huge sizes,
bad offsets and short palettes."""
import os, struct

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "../../../../fuzz/corpus"))
kit = os.path.normpath(os.path.join(here, "../../../../platform/imagekit/data"))

def out(fmt, name, data):
    d = os.path.join(root, fmt)
    os.makedirs(d, exist_ok=True)
    open(os.path.join(d, name), "wb").write(data)

def rd(name):
    return open(os.path.join(kit, name), "rb").read()

# BMP
def bmp(w, h, bits, rows, table=b"", offset=None, fsize=None):
    off = 54 + len(table) if offset is None else offset
    head = b"BM" + struct.pack("<IHHI", fsize or off + len(rows), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(rows), 0, 0, 0, 0)
    return head + info + table + rows
for n in ("bmp24", "bmp8"):
    b = rd(n + ".bmp")
    out("bmp", n + ".bmp", b)
    out("bmp", n + "_cut.bmp", b[: len(b) // 2])
    out("bmp", n + "_header.bmp", b[:40])
out("bmp", "stride12.bmp", bmp(3, 2, 24, bytes(range(24))))
out("bmp", "huge.bmp", bmp(100000, 100000, 24, b"\x00" * 64))
out("bmp", "huge_in_cap.bmp", bmp(4000, 4000, 24, b"\x00" * 64))
out("bmp", "bad_offset.bmp", bmp(3, 2, 24, bytes(24), offset=0xFFFFFF00))
out("bmp", "offset_in_header.bmp", bmp(3, 2, 24, bytes(24), offset=4))
out("bmp", "short_palette.bmp", bmp(2, 2, 8, b"\x01" * 8, table=b"\x10\x20\x30\x00" * 3))
out("bmp", "top_down.bmp", bmp(3, -2, 24, bytes(24)))
out("bmp", "bits32.bmp", bmp(2, 2, 32, bytes(16)))

# PCX
def pcx(w, h, planes, body, xmin=0, ymin=0):
    head = bytearray(128)
    head[0], head[1], head[2], head[3] = 0x0A, 5, 1, 8
    struct.pack_into("<hhhh", head, 4, xmin, ymin, xmin + w - 1, ymin + h - 1)
    head[65] = planes
    struct.pack_into("<H", head, 66, w + (w & 1))
    return bytes(head) + body
pal = b"\x0c" + bytes((i * 7) & 255 for i in range(768))
for n in ("pcx8", "pcx24"):
    b = rd(n + ".pcx")
    out("pcx", n + ".pcx", b)
    out("pcx", n + "_cut.pcx", b[: len(b) // 2])
    out("pcx", n + "_header.pcx", b[:100])
out("pcx", "c5_07.pcx", pcx(3, 2, 1, b"\xc5\x07\x01\x02\x03") + pal)
out("pcx", "carry_planes.pcx", pcx(3, 2, 3, b"\xc6\x10\x21\x22\x31\x32\x33\x00\xc9\x05\x06\x07\x08"))
out("pcx", "huge.pcx", pcx(30000, 30000, 3, b"\xff\x00" * 100))
out("pcx", "inverted.pcx", pcx(1, 1, 1, b"\x01" * 4, xmin=100) + pal)
out("pcx", "short_palette.pcx", pcx(4, 4, 1, b"\xd0\x01") + pal[:200])
out("pcx", "runs_past_end.pcx", pcx(8, 8, 1, b"\xff\x01\xff"))
out("pcx", "two_planes.pcx", pcx(4, 4, 2, b"\xd0\x01" * 2))

# PID
def pid(flags, w, h, runs, palette=True):
    b = struct.pack("<8I", 0, flags, w, h, 0, 0, 0, 0) + runs
    if flags & 0x80 and palette:
        b += bytes((i * 3) & 255 for i in range(768))
    return b
out("pid", "w8_palette.pid", pid(0x80, 8, 2, b"\xd0\x09"))
out("pid", "w8_keyed.pid", pid(0x81, 8, 4, b"\xe0\x05\x01\x02"))
out("pid", "w8_nopalette.pid", pid(0, 8, 2, b"\xd0\x09"))
out("pid", "w6.pid", pid(0x80, 6, 2, b"\xcc\x09"))
out("pid", "sysmem.pid", pid(0x86, 4, 4, b"\xd0\x03"))
out("pid", "huge.pid", pid(0x80, 0x40000000, 0x40000000, b"\xff\x01" * 8))
out("pid", "huge_in_cap.pid", pid(0x80, 4096, 4096, b"\xff\x01" * 8))
out("pid", "short_palette.pid", pid(0x80, 4, 1, b"\x01\x02\x03\x04", palette=False))
out("pid", "runs_cut.pid", pid(0x80, 16, 16, b"\xc5\x01", palette=False))
out("pid", "header_only.pid", pid(0, 8, 8, b"")[:20])
out("pid", "rle_flag.pid", pid(0xA0, 8, 2, b"\x10\x20\x30" * 10))
