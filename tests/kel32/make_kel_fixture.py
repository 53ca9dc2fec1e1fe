#!/usr/bin/env python3
"""Writes the small data folder of the engine scene test (data/kel): the
shared GAME image sets BACK (a tile) and BALL (two sprite pictures with
magenta holes) as 24-bit BMPs, one GAME sound and two animation programs
(GAME_SPIN, GAME_HOUSES_HOUSE1), the first playing the sound."""
import os, struct

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "data", "kel")

def write(rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "wb").write(data)

def bmp(rel, rows):
    """rows: top-down lists of (r, g, b)."""
    h, w = len(rows), len(rows[0])
    pad = (4 - w * 3 % 4) % 4
    body = b"".join(b"".join(bytes((b, g, r)) for (r, g, b) in row) + b"\0" * pad
                    for row in reversed(rows))
    head = b"BM" + struct.pack("<IHHI", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 0, 0, 0, 0)
    write(rel, head + info + body)

MAGENTA = (255, 0, 255)
# A 40 x 30 tile: a checker of two browns with a light frame.
bmp("GAME/IMAGES/BACK/00.BMP",
    [[(230, 220, 200) if x in (0, 39) or y in (0, 29) else
      ((150, 100, 50) if (x // 5 + y // 5) % 2 else (120, 80, 40)) for x in range(40)]
     for y in range(30)])
# Two 12 x 12 balls: a disc in magenta, red and blue.
def ball(colour):
    return [[colour if (x - 5.5) ** 2 + (y - 5.5) ** 2 <= 30 else MAGENTA for x in range(12)]
            for y in range(12)]
bmp("GAME/IMAGES/BALL/00.BMP", ball((220, 40, 30)))
bmp("GAME/IMAGES/BALL/01.BMP", ball((40, 90, 230)))
# 10 ms of 44.1 kHz mono 16-bit silence.
samples = b"\0\0" * 441
fmt = struct.pack("<HHIIHH", 1, 1, 44100, 88200, 2, 16)
write("GAME/SOUNDS/CLICK.WAV",
      b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(samples)) + b"WAVE" +
      b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) +
      samples)

def ani(rel, cmds):
    """cmds: (flags, action, state, coord, image, delay, user, x, y, sounds)."""
    body = b""
    for c in cmds:
        body += struct.pack("<H8hH", c[0], *c[1:9], 0)
        if c[0] & 2:
            body += c[9] + b"\0"
    write(rel, struct.pack("<8I", 0, 0, 0, len(cmds), 0, 0, 0, 0) + body)
# The next image every 50 ms with the click; the house's frames every 120 ms.
ani("GAME/ANIS/SPIN.ANI", [(2, 1, 0, 0, 0, 50, 1, 0, 0, b"GAME_CLICK"),
                           (0, 1, 0, 0, 0, 50, 2, 0, 0, b"")])
ani("GAME/ANIS/HOUSES/HOUSE1.ANI", [(0, 4, 0, 0, 0, 120, 0, 0, 0, b""),
                                    (0, 1, 6, 0, 0, 120, 0, 0, 0, b"")])
