#!/usr/bin/env python3
"""Writes the world fixture (data/world): the image set GAME_TILES (two
16 x 16 tiles as 24-bit BMPs), the world meadow.wld (a half-speed back plane
and a wrapping main plane with fill and empty cells, two attribute tiles)
and the same world compressed (meadow_z.wld); and the seed corpus of the
world loader's fuzz target (tests/fuzz/corpus/world)."""
import os, struct, zlib

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "data", "world")
corpus = os.path.join(here, "..", "fuzz", "corpus", "world")

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "wb").write(data)

def bmp(rel, rows):
    h, w = len(rows), len(rows[0])
    pad = (4 - w * 3 % 4) % 4
    body = b"".join(b"".join(bytes((b, g, r)) for (r, g, b) in row) + b"\0" * pad
                    for row in reversed(rows))
    head = b"BM" + struct.pack("<IHHI", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 0, 0, 0, 0)
    write(os.path.join(root, rel), head + info + body)

bmp("GAME/IMAGES/TILES/00.BMP",
    [[(200, 40, 40) if (x // 4 + y // 4) % 2 else (240, 240, 240) for x in range(16)]
     for y in range(16)])
bmp("GAME/IMAGES/TILES/01.BMP",
    [[(240, 220, 0) if y in (7, 8) else (30, 60, 200) for x in range(16)] for y in range(16)])

FILL, EMPTY = 0xEEEEEEEE, 0xFFFFFFFF

def plane(flags, name, tw, th, wide, high, start, percent, fill, sets, cells, z, objects=b"",
          nobj=0):
    return dict(flags=flags, name=name, tw=tw, th=th, wide=wide, high=high, start=start,
                percent=percent, fill=fill, sets=sets, cells=cells, z=z, objects=objects,
                nobj=nobj)

def obj(oid, x, y, z, logic, name=b"", sets=b"", ani=b""):
    rec = bytearray(284)
    struct.pack_into("<IiiiiiiiI", rec, 0, oid, len(name), len(logic), len(sets), len(ani),
                     x, y, z, 0xFFFFFFFF)
    return bytes(rec) + name + logic + sets + ani

def world(planes, trops, name=b"meadow", start=(0, 0), value=7, flags=0, compressed=False):
    h = 1524
    body = bytearray()
    recs = []
    base = h + 160 * len(planes)
    for p in planes:
        rec = bytearray(160)
        map_off = base + len(body)
        body += b"".join(struct.pack("<I", c) for c in p["cells"])
        sets_off = base + len(body)
        body += p["sets"] + b"\0"
        obj_off = 0
        if p["objects"]:
            obj_off = base + len(body)
            body += p["objects"]
        struct.pack_into("<III", rec, 0, 160, 0, p["flags"])
        rec[16:16 + len(p["name"])] = p["name"]
        struct.pack_into("<iiiiiiiiiIiIIIi", rec, 88, p["tw"], p["th"], p["wide"], p["high"],
                         p["start"][0], p["start"][1], p["percent"], p["percent"], p["fill"],
                         p["sets"].count(b" ") + 1 if p["sets"] else 0, p["nobj"], map_off,
                         sets_off, obj_off, p["z"])
        recs.append(bytes(rec))
    data = b"".join(recs) + bytes(body)
    trop_off = 0
    if trops:
        trop_off = h + len(data)
        t = bytearray(32)
        struct.pack_into("<I", t, 8, len(trops))
        data += bytes(t) + b"".join(struct.pack("<IIiiIIiiii", *tr) for tr in trops)
    hdr = bytearray(h)
    struct.pack_into("<III", hdr, 0, h, 0, flags | (2 if compressed else 0))
    hdr[16:16 + len(name)] = name
    struct.pack_into("<ii", hdr, 720, *start)
    struct.pack_into("<IIIIi", hdr, 732, len(planes), h, trop_off, len(data), value)
    return bytes(hdr) + (zlib.compress(data) if compressed else data)

# Back: 4 x 2 tiles of tile 1 at half speed. Main (wrapping in x): 8 x 4
# tiles, checkers with a row of fill and empty cells, one object record.
back = plane(0, b"Back", 16, 16, 4, 2, (0, 0), 50, 0, b"GAME_TILES", [0x1] * 8, -10)
cells = []
for r in range(4):
    for c in range(8):
        cells.append(FILL if (r == 1 and c % 3 == 0) else EMPTY if (r == 1 and c % 3 == 1)
                     else (c + r) % 2)
main = plane(0x1 | 0x4, b"Main", 16, 16, 8, 4, (0, 0), 100, 0x00208040, b"GAME_TILES", cells, 0,
             obj(5, 20, 20, 3, b"NoLogic", b"crate", b"GAME_TILES"), 1)
trops = [(2, 0, 16, 16, 0, 1, 0, 8, 15, 15), (2, 0, 16, 16, 0, 2, 0, 0, 15, 3)]
plain = world([back, main], trops, start=(40, 24))
packed = world([back, main], trops, start=(40, 24), compressed=True)
write(os.path.join(root, "meadow.wld"), plain)
write(os.path.join(root, "meadow_z.wld"), packed)

write(os.path.join(corpus, "plain.wld"), plain)
write(os.path.join(corpus, "compressed.wld"), packed)
write(os.path.join(corpus, "short_header.wld"), plain[:800])
bad = bytearray(plain)
struct.pack_into("<I", bad, 1524 + 96, 0x10000)  # a map past the end
write(os.path.join(corpus, "map_past_end.wld"), bytes(bad))
bad = bytearray(packed)
struct.pack_into("<I", bad, 744, len(plain) - 1524 + 1)  # wrong inflated size
write(os.path.join(corpus, "wrong_size.wld"), bytes(bad))
write(os.path.join(corpus, "bad_trop.wld"), world([back, main], [(1,) + trops[0][1:]]))
