#!/usr/bin/env python3
"""Writes the small picture folder of the image-set tests (data/imgset):
24-bit BMPs whose pixels the tests work out by hand, a delay-load twin, a
folder of only delay-load items and a folder of only a sound."""
import os, struct

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "data", "imgset")

def bmp(rel, rows):
    """rows: top-down lists of (r, g, b)."""
    h, w = len(rows), len(rows[0])
    pad = (4 - w * 3 % 4) % 4
    body = b"".join(b"".join(bytes((b, g, r)) for (r, g, b) in row) + b"\0" * pad
                    for row in reversed(rows))
    head = b"BM" + struct.pack("<IHHI", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 0, 0, 0, 0)
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "wb").write(head + info + body)

MAGENTA = (255, 0, 255)
bmp("IMAGES/A1.BMP", [[(200, 0, 0), (0, 200, 0)]])
bmp("IMAGES/BUTTONS/B3.BMP", [[(10, 20, 30), MAGENTA, (50, 60, 70)],
                              [(80, 90, 100), (110, 120, 130), (140, 150, 160)]])
bmp("IMAGES/BUTTONS/B7.BMP", [[(0, 0, 200)]])
bmp("IMAGES/BUTTONS/B7-IL.BMP", [[(200, 200, 0)]])
bmp("IMAGES/LATER/L2-IL.BMP", [[(255, 255, 255)]])
os.makedirs(os.path.join(root, "IMAGES", "SOUNDS"), exist_ok=True)
open(os.path.join(root, "IMAGES", "SOUNDS", "S1.WAV"), "wb").write(b"RIFF")
