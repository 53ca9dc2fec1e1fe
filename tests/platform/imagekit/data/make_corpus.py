#!/usr/bin/env python3
"""Writes the seed corpora of the kit's fuzz targets (tests/fuzz/corpus/<fmt>):
the fixtures, plus cut-off files, huge sizes, bad offsets and short palettes."""
import os, struct, zlib, glob, shutil

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "../../../fuzz/corpus"))

def out(fmt, name, data):
    d = os.path.join(root, fmt)
    os.makedirs(d, exist_ok=True)
    open(os.path.join(d, name), "wb").write(data)

def rd(name):
    return open(os.path.join(here, name), "rb").read()

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)

# PNG
for f in glob.glob(os.path.join(here, "*.png")):
    b = open(f, "rb").read(); n = os.path.basename(f)[:-4]
    out("png", n + ".png", b)
    out("png", n + "_cut.png", b[: len(b) // 2])
sig = b"\x89PNG\r\n\x1a\n"
idat = chunk(b"IDAT", zlib.compress(b"\x00" * 64))
out("png", "huge.png", sig + chunk(b"IHDR", struct.pack(">IIBBBBB", 1000000, 1000000, 8, 2, 0, 0, 0)) + idat + chunk(b"IEND", b""))
out("png", "huge_ok_header.png", sig + chunk(b"IHDR", struct.pack(">IIBBBBB", 16000, 16000, 8, 6, 0, 0, 0)) + idat + chunk(b"IEND", b""))
rows = b"".join(b"\x00" + bytes([i % 16] * 4) for i in range(4))
out("png", "short_palette.png", sig + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 3, 0, 0, 0))
    + chunk(b"PLTE", b"\xff\x00\x00\x00\xff\x00") + chunk(b"tRNS", b"\x00" * 20)
    + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
out("png", "bad_crc.png", sig + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0))[:-1] + b"\x00" + idat)

# JPEG
for f in glob.glob(os.path.join(here, "*.jpg")):
    b = open(f, "rb").read(); n = os.path.basename(f)[:-4]
    out("jpeg", n + ".jpg", b)
    out("jpeg", n + "_cut.jpg", b[: len(b) // 2])
    out("jpeg", n + "_header.jpg", b[:30])
b = bytearray(rd("jpeg.jpg"))
i = b.find(b"\xff\xc0")
if i > 0:
    huge = bytearray(b); huge[i + 5:i + 9] = b"\xff\xdc\xff\xdc"
    out("jpeg", "huge.jpg", bytes(huge))
    zero = bytearray(b); zero[i + 5:i + 9] = b"\x00\x00\x00\x00"
    out("jpeg", "zero.jpg", bytes(zero))

# JPEG 2000
for f in glob.glob(os.path.join(here, "*.jp2")) + glob.glob(os.path.join(here, "*.j2k")):
    b = open(f, "rb").read(); n = os.path.basename(f)
    out("jp2", n, b)
    out("jp2", n[:-4] + "_cut" + n[-4:], b[: len(b) // 2])
b = bytearray(rd("j2k_rgb.j2k"))
# SIZ: FF51, Lsiz(2), Rsiz(2), Xsiz(4), Ysiz(4)
huge = bytearray(b); huge[8:16] = b"\x7f\xff\xff\xff\x7f\xff\xff\xff"
out("jp2", "huge.j2k", bytes(huge))
comps = bytearray(b); comps[40:42] = b"\x40\x00"
out("jp2", "many_components.j2k", bytes(comps))

# TGA
for f in glob.glob(os.path.join(here, "*.tga")):
    b = open(f, "rb").read(); n = os.path.basename(f)[:-4]
    out("tga", n + ".tga", b)
    out("tga", n + "_cut.tga", b[: len(b) // 2])
def tga(kind, w, h, bits, desc=0, maptype=0, mapfirst=0, maplen=0, mapbits=0, body=b""):
    return struct.pack("<BBBHHBHHHHBB", 0, maptype, kind, mapfirst, maplen, mapbits, 0, 0, w, h, bits, desc) + body
out("tga", "huge.tga", tga(2, 65535, 65535, 24, body=b"\x00" * 64))
out("tga", "huge_rle.tga", tga(10, 16000, 16000, 32, 8, body=b"\xff\x00\x00\x00\x00"))
out("tga", "map_too_long.tga", tga(1, 4, 4, 8, maptype=1, maplen=65535, mapbits=24, body=b"\x01" * 64))
out("tga", "map_past_256.tga", tga(1, 2, 2, 8, maptype=1, mapfirst=250, maplen=20, mapbits=24, body=b"\x07" * 64 + b"\xff" * 4))
out("tga", "rle_runs_past_end.tga", tga(10, 3, 3, 24, body=b"\xff\x01\x02\x03"))
out("tga", "rle_raw_cut.tga", tga(10, 3, 3, 24, body=b"\x7f\x01\x02"))
out("tga", "bits16.tga", tga(2, 2, 2, 16, 0x20, body=b"\x1f\x7c" * 4))
