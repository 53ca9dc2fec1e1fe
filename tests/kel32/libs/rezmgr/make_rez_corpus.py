#!/usr/bin/env python3
"""Writes the seed corpus of rez_fuzz: sound archives and the malformed cases."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../../fuzz/corpus/rez")


def code(ext):
    n = 0
    for c in ext.encode():
        n = (n << 8) | c
    return n & 0xFFFFFFFF


def header(root_pos, root_size, version=1):
    h = bytearray(168)
    h[0] = 13
    h[63] = 10
    h[64:124] = b"SEED".ljust(60)
    h[126] = 26
    struct.pack_into("<IIII", h, 127, version, root_pos, root_size, 0)
    h[167] = 1
    return h


def dir_entry(name, pos, size):
    return struct.pack("<IIII", 1, pos, size, 0) + name + b"\0"


def item(name, ext, pos, size, keys=0, desc=b"", key_bytes=None):
    e = struct.pack("<IIIIIII", 0, pos, size, 0, 0, code(ext), keys) + name + b"\0" + desc + b"\0"
    if key_bytes is None:
        key_bytes = b"".join(struct.pack("<I", k) for k in range(keys))
    return e + key_bytes


def archive(block, data=b""):
    return bytes(header(168, len(block)) + block + data)


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


os.makedirs(OUT, exist_ok=True)

# The minimal archive: A.PNG of 4 bytes.
minimal = archive(item(b"A", "PNG", 199, 4), b"WXYZ")
assert len(minimal) == 203
write("minimal.rez", minimal)

# A small tree: INFO/GAME.VKF, GAME/IMAGES/LOGO.PNG and LOGO.JPG, a key list and a description.
images = item(b"LOGO", "PNG", 0, 3) + item(b"LOGO", "JPG", 0, 3, keys=2, desc=b"a picture")
game = dir_entry(b"IMAGES", 0, len(images))
info = item(b"GAME", "VKF", 0, 8)
root = dir_entry(b"INFO", 0, len(info)) + dir_entry(b"GAME", 0, len(game))
pos_info = 168 + len(root)
pos_game = pos_info + len(info)
pos_images = pos_game + len(game)
pos_data = pos_images + len(images)
root = dir_entry(b"INFO", pos_info, len(info)) + dir_entry(b"GAME", pos_game, len(game))
info = item(b"GAME", "VKF", pos_data, 8)
game = dir_entry(b"IMAGES", pos_images, len(images))
images = item(b"LOGO", "PNG", pos_data + 8, 3) + item(b"LOGO", "JPG", pos_data + 11, 3, keys=2, desc=b"a picture")
write("tree.rez", archive(root, info + game + images + b"[BUILD]\npngjpg"))

write("empty-root.rez", archive(b""))
for at, value, name in ((0, ord("x"), "bad-cr"), (63, 0, "bad-lf"), (126, 27, "bad-eof"), (127, 2, "bad-version")):
    b = bytearray(minimal)
    b[at] = value
    write(name + ".rez", bytes(b))
write("short-header.rez", minimal[:100])

# Malformed directory blocks.
good = item(b"GOOD", "PNG", 0, 0)
write("truncated-name.rez", archive(good + item(b"BAD", "PNG", 0, 0)[:-3]))
write("huge-keys.rez", archive(good + item(b"BAD", "PNG", 0, 0, keys=0x40000000, key_bytes=b"")))
self_block = dir_entry(b"LOOP", 168, 0)
self_block = dir_entry(b"LOOP", 168, len(self_block) + len(good)) + good
write("self-dir.rez", archive(self_block))
inner = dir_entry(b"BACK", 168, 0)
outer = dir_entry(b"SUB", 0, 0)
outer = dir_entry(b"SUB", 168 + len(outer), len(inner))
inner = dir_entry(b"BACK", 168, len(outer))
write("ancestor-dir.rez", archive(outer, inner))
write("block-beyond-eof.rez", bytes(header(100000, 40)))
write("block-huge.rez", bytes(header(168, 0xFFFFFFF0)) + good)
write("sub-block-beyond-eof.rez", archive(dir_entry(b"SUB", 168, 0x7FFFFFFF) + good))
write("data-past-end.rez", archive(item(b"PAST", "BIN", 1000, 10) + item(b"HUGE", "BIN", 168, 0xFFFFFFFF)
                                   + item(b"WRAP", "BIN", 0xFFFFFFF0, 0x100), b"x" * 64))
# Each level names the next block twice.
levels = 30
blocks = []
pos = 168
size = len(dir_entry(b"L", 0, 0)) + len(dir_entry(b"R", 0, 0))
for i in range(levels):
    nxt = pos + size if i + 1 < levels else 0
    nsize = size if i + 1 < levels else 0
    blocks.append(dir_entry(b"L", nxt, nsize) + dir_entry(b"R", nxt, nsize))
    pos += size
write("fanout.rez", bytes(header(168, size)) + b"".join(blocks))
# A chain deeper than the reader goes.
one = len(dir_entry(b"D", 0, 0))
chain = b"".join(dir_entry(b"D", 168 + (i + 1) * one, one if i + 1 < 100 else 0) for i in range(100))
write("deep-chain.rez", bytes(header(168, one)) + chain)
