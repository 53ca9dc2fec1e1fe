#!/usr/bin/env python3
"""Writes the seed corpus of the image fuzz target (tests/fuzz/corpus/image):
picked files of the loader corpora behind their head byte (type in the low
4 bits, colour key 0x10, system memory 0x20, 16-bit view 0x40, PNG alpha
0x80), short PID
and RID headers, and types the image refuses."""
import os, struct

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.normpath(os.path.join(here, "../fuzz/corpus"))
out_dir = os.path.join(corpus, "image")
os.makedirs(out_dir, exist_ok=True)

def out(name, head, data):
    open(os.path.join(out_dir, name), "wb").write(bytes([head]) + data)

def rd(fmt, name):
    return open(os.path.join(corpus, fmt, name), "rb").read()

picks = [("bmp", "bmp24.bmp", 1), ("bmp", "bmp24_cut.bmp", 1), ("pcx", "pcx24.pcx", 2),
         ("pcx", "c5_07.pcx", 2), ("pid", "rle_flag.pid", 4), ("pid", "header_only.pid", 4),
         ("png", "grey.png", 6), ("png", "grey_cut.png", 6), ("jpeg", "jpeg.jpg", 5),
         ("jp2", "jp2_grey.jp2", 7), ("tga", "bits16.tga", 8)]
for fmt, name, t in picks:
    data = rd(fmt, name)
    out(name, t | 0x10, data)
out("bmp24_sysmem_nokey.bmp", 1 | 0x20, rd("bmp", "bmp24.bmp"))
for name in sorted(os.listdir(os.path.join(corpus, "png"))):
    if "rgba" in name or "trns" in name:
        out("alpha_" + name, 6 | 0x10 | 0x80, rd("png", name))
for name in ("composite.pid", "keep8.pid", "palette_key.pid", "past_end.pid"):
    out("rle16_" + name, 4 | 0x10 | 0x40, rd("rle", name))
    out("rle32_" + name, 4 | 0x10, rd("rle", name))
# PID and RID data shorter than their header.
rle_hdr = struct.pack("<8I", 0, 0x20, 4, 1, 0, 0, 0, 0)
out("pid_short.pid", 4 | 0x40, rle_hdr[:31])
out("rid_short.rid", 3, rle_hdr[:12])
out("rid_header.rid", 3, rle_hdr)
out("type0.bin", 0, b"\0" * 16)
out("type15.bin", 15, b"\0" * 16)
out("custom_unregistered.bin", 9, b"VKM\0")
out("empty.bin", 1, b"")
