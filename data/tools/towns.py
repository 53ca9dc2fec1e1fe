#!/usr/bin/env python3
"""Writes the towns of the levels the hand-made sample files leave out.

For every level of the career (track 2), the bonus track (7) and the endless
track (5) whose town is not made by hand, it lays out a town: streets that
join and lead in from the left edge, plots along them far enough apart that
the largest building picture fits on each, and the land around them (a pond,
a river or the shore, hills, fields, woods, fences and footpaths), in a look
chosen by the level's city and neighbourhood. It writes the plots file (the
plots, the trucks' roads along the streets, the decorations and the streets
as [Roads] for the data check), the layout, a [town] record of gen/towns.vkf
that draws the background, and the cover sprites of every level number (the
tree-tops over the map, clear of every plot, the top bar and the bar). The
hand-made towns keep their plots; their backgrounds are dressed the same way.
It also draws the globe's maps of tracks 2 and 7 under their pins, each town on
an island of its own under its name (gen/globemaps.vkf). Everything follows
from the level tables and the files in data/ alone, so two runs write the same
files. Run from the repository's top: python3 data/tools/towns.py
"""
import heapq
import math
import random
import re

TABLES = {2: "game/levels/LevelCareerData.cpp", 7: "game/levels/LevelBonusData.cpp",
          5: "game/levels/LevelEndlessData.cpp"}
ROW = re.compile(r'LEVEL_ROW\((\d+), "(\w+)", "(\w+)", "(\w+)"(.*?)\),\s*(?=LEVEL_ROW|\};)',
                 re.S)
NUMS = re.compile(r'-?\d+')
GOAL = re.compile(r'LEVEL_GOAL\((\w+), (\d+), (\d+)\)')
GOAL_TYPES = {m.group(1): int(m.group(2)) for m in
              re.finditer(r'(GOALTYPE_\w+) = (\d+)', open("game/levels/GoalTypes.h").read())}
GOAL_HOUSE = 2


def first_built():
    # The first level of the career that builds each model, read from
    # RD_ModelFirstAvailableLevel (the models the career never builds, 99,
    # are left out); the other tracks build them all from the start.
    models = {m.group(1): int(m.group(2)) for m in re.finditer(
        r'#define (HOUSEMODEL_\w+) (\d+)', open("game/town/TownTypes.h").read())}
    text = open("game/town/HouseData.cpp").read()
    body = text[text.index("int RD_ModelFirstAvailableLevel("):]
    body = body[:body.index("\n}\n")]
    first, waiting = {}, []
    for case, level in re.findall(r'case (HOUSEMODEL_\w+):|return (\d+);', body):
        if case:
            waiting.append(models[case])
        elif waiting:
            first.update((m, int(level)) for m in waiting if int(level) < 99)
            waiting = []
    return first


FIRST_BUILT = first_built()
# Half the largest building picture (144 x 142), drawn centred on the plot.
HALF_W, HALF_H = 72, 71
# The town shows between the top bar and the bar.
TOP, BOTTOM = 36, 600
ROAD = 22
# The plots keep this far from the left and right edges.
EDGE = 80
# The towns made by hand (plots, layout and background).
MADE_BY_HAND = {"Level01", "Level02", "Level03", "Level04", "Level05", "Level23",
                "Level33", "Level70"}
# The layouts made by hand; a level on a hand-made town has its layout
# written here otherwise.
HAND_MADE_LAYOUTS = {(2, "Level01"), (2, "Level02"), (2, "Level03"), (2, "Level04"),
                     (2, "Level05"), (2, "Level23"), (5, "Endless1"), (7, "Level01")}
# The cover sprites' pictures made in gen/cover.vkf (level 1's).
COVER_PICTURES_ELSEWHERE = {1}
COVER_R = 48  # the tree-tops are 96 x 96

# A city's land: ground, what water it has, its trees and what grows.
CITIES = {
    1: dict(ground="grass", water="", trees="forest", extra="", features=["pond", "park", "meadow"]),
    2: dict(ground="grass:-6", water="", trees="forest", extra="",
            features=["river", "fields", "pond"]),
    3: dict(ground="sand:-10", water="shore", trees="grass:-25", extra="dunes",
            features=["meadow", "pond", "park"]),
    4: dict(ground="grass:8", water="", trees="forest:10", extra="",
            features=["fields", "orchard", "fields", "pond"]),
    5: dict(ground="forest:12", water="", trees="forest:-15", extra="",
            features=["woods", "river", "woods", "pond"]),
    6: dict(ground="grass:-12", water="", trees="forest", extra="hills",
            features=["pond", "orchard", "park", "woods"]),
    7: dict(ground="grass:4", water="", trees="forest:5", extra="",
            features=["lake", "park", "lake", "fields"]),
    8: dict(ground="sand:-25", water="", trees="forest", extra="",
            features=["park", "river", "orchard"]),
    9: dict(ground="ash:-12", water="", trees="forest:-25", extra="hills",
            features=["lake", "woods", "river", "pond", "fields"]),
    10: dict(ground="sand", water="shore", trees="grass:-10", extra="dunes",
             features=["meadow", "park", "pond", "orchard"]),
    11: dict(ground="grass:12", water="", trees="grass:-30", extra="",
             features=["orchard", "fields", "river", "park", "lake"]),
}
# A neighbourhood's details: road surface, fence wood, lawn.
HOODS = {1: ("stone", "wood", 8), 2: ("ash", "darkwood", 5), 3: ("sand:-20", "white", 10),
         5: ("stone:10", "wood", 6), 9: ("ash:-10", "brown", 7), 12: ("slate:30", "darkwood", 9),
         16: ("stone:-10", "white", 6), 19: ("sand:-30", "wood", 8), 23: ("ash:10", "brick", 7),
         26: ("slate:45", "wood", 5), 30: ("stone", "darkwood", 10)}


def rows(track):
    text = open(TABLES[track]).read()
    for m in ROW.finditer(text):
        goals = [(GOAL_TYPES.get(t, 0) if not t.isdigit() else int(t), int(a), int(b))
                 for t, a, b in GOAL.findall(m.group(5))]
        # ..., stage, person, city, hood before the goals
        nums = [int(v) for v in NUMS.findall(m.group(5).split("LEVEL_GOAL")[0])]
        yield int(m.group(1)), m.group(2), m.group(3), m.group(4), goals, nums[-2], nums[-1]


def plot_count(goals):
    # Houses the goals ask for (House, Premier, Upgrade: data 2; Construct and
    # Buy: data 1) and free plots beside them: twelve to fifteen.
    need = [g[2] for g in goals if g[0] in (2, 13, 102)]
    need += [g[1] for g in goals if g[0] in (6, 8)]
    return max(12, min(15, max(need + [0]) + 8))


class Town:
    def __init__(self, name, city, hood, level):
        self.name = name
        self.rnd = random.Random(name)
        self.land = CITIES.get(city, CITIES[1])
        self.road_colour, self.fence_colour, self.lawn = HOODS.get(hood, HOODS[1])
        self.level = level
        self.plots = []       # (x, y)
        self.roads = []       # polylines of (x, y), ROAD wide
        self.entry = None
        self.draw = []        # drawN values, in order
        self.sprites = []     # (x, y, z, image, half w, half h)
        self.decor = []       # a hand-made town's own, kept out of its file
        self.road_w = ROAD

    # The land free of plots, roads and the water: what trees may stand on.
    def blocked(self, x, y, r):
        for px, py in self.plots:
            if abs(px - x) < HALF_W + r and abs(py - y) < HALF_H + r:
                return True
        for line in self.roads:
            for (x0, y0), (x1, y1) in zip(line, line[1:]):
                w = self.road_w / 2 + r + 2
                if min(x0, x1) - w < x < max(x0, x1) + w and min(y0, y1) - w < y < max(y0, y1) + w:
                    return True
        for l, t, r2, b in self.water_boxes:
            if l - r < x < r2 + r and t - r < y < b + r:
                return True
        for x0, y0, _, _, hw, hh in self.sprites + self.decor:
            if abs(x0 - x) < hw + r and abs(y0 - y) < hh + r:
                return True
        return False

    def lay_out(self, count):
        # Three rows of plots with a street under each, joined by an avenue
        # beside the blocks or through their middle. The plots keep off the
        # left and right edges, where the cover sprites stand.
        rnd = self.rnd
        ys = [112, 296, 480]
        streets = [199, 388, 568]
        per_row = (count + len(ys) - 1) // len(ys)
        step = rnd.choice([158, 164, 172]) if per_row <= 4 else 152
        side = ["left", "right", "middle"][(self.level + len(self.name)) % 3]
        gap = 2 * (HALF_W + ROAD // 2 + 6)
        width = HALF_W * 2 + step * (per_row - 1) + (gap - step if side == "middle" else 0)
        lo, hi = EDGE + HALF_W, 1023 - EDGE - HALF_W
        if side == "left":
            x0 = hi - (width - 2 * HALF_W)
            avenue = x0 - HALF_W - ROAD // 2 - 8
        elif side == "right":
            x0 = lo
            avenue = x0 + width - HALF_W + ROAD // 2 + 8
        else:
            x0 = lo + rnd.randint(0, max(0, hi - lo - (width - 2 * HALF_W)))
            avenue = None
        xs = []
        x = x0
        for c in range(per_row):
            if side == "middle" and c == per_row // 2:
                avenue = x - step + HALF_W + ROAD // 2 + 6
                x = avenue + ROAD // 2 + 6 + HALF_W
            xs.append(x)
            x += step
        self.area = (min(xs) - HALF_W, max(xs) + HALF_W)
        for y in ys:
            for x in xs:
                if len(self.plots) < count:
                    self.plots.append((x, y))
        left, right = self.area
        for sy in streets:
            self.roads.append([(min(left, avenue) - 6, sy), (max(right, avenue) + 6, sy)])
        self.roads.append([(avenue, ys[0] - HALF_H + 10), (avenue, streets[-1])])
        # The road in from the left edge.
        entry_y = rnd.choice(streets[:2])
        self.entry = (-40, entry_y)
        self.roads.append([(-40, entry_y), (min(left, avenue) - 6, entry_y)])
        self.side = side
        self.avenue = avenue
        self.fenced = rnd.random() < 0.5

    def path_to(self, plot):
        # Nodes: every road point and where each road meets another or faces
        # the plot; the shortest way from the entry.
        px, py = plot
        front = None
        best = None
        segs = []
        for line in self.roads:
            for a, b in zip(line, line[1:]):
                segs.append((a, b))
        target = (px, py + HALF_H)
        for a, b in segs:
            q = nearest(a, b, target)
            d = (q[0] - target[0]) ** 2 + (q[1] - target[1]) ** 2
            if best is None or d < best:
                best, front = d, q
        points = {p for s in segs for p in s} | {front}
        for a, b in segs:
            for c, d in segs:
                for p in (c, d, (a[0], c[1]), (c[0], a[1])):
                    if on_segment(a, b, p) and on_segment(c, d, p):
                        points.add(p)
        edges = {}
        for a, b in segs:
            on = sorted([p for p in points if on_segment(a, b, p)],
                        key=lambda p: (p[0] - a[0]) ** 2 + (p[1] - a[1]) ** 2)
            for u, v in zip(on, on[1:]):
                w = abs(u[0] - v[0]) + abs(u[1] - v[1])
                edges.setdefault(u, []).append((v, w))
                edges.setdefault(v, []).append((u, w))
        dist = {self.entry: 0}
        prev = {}
        heap = [(0, self.entry)]
        while heap:
            d, u = heapq.heappop(heap)
            if u == front:
                break
            if d > dist[u]:
                continue
            for v, w in edges.get(u, []):
                if d + w < dist.get(v, 1e18):
                    dist[v] = d + w
                    prev[v] = u
                    heapq.heappush(heap, (d + w, v))
        way = [front]
        while way[-1] != self.entry:
            way.append(prev[way[-1]])
        way.reverse()
        way.append((px, py + HALF_H - 6))
        return way

    def free_spot(self, r, box, tries=400):
        l, t, rr, b = box
        for _ in range(tries):
            x, y = self.rnd.randint(l, rr), self.rnd.randint(t, b)
            if not self.blocked(x, y, r):
                return x, y
        return None

    def scenery(self):
        rnd = self.rnd
        land = self.land
        draw = self.draw
        self.water_boxes = []
        left, right = self.area
        # The land beside the blocks: the wider side.
        if left - 0 > 1024 - right:
            free = (0, (min(left, self.avenue) - ROAD))
        else:
            free = (max(right, self.avenue) + ROAD, 1023)
        feature = land["features"][self.level % len(land["features"])]
        if land["extra"] in ("hills", "dunes"):
            for _ in range(6):
                draw.append("hill %s %d,%d,%d,%d" % (land["ground"], rnd.randint(0, 1023),
                                                     rnd.choice([70, 300, 640, 700]),
                                                     rnd.randint(120, 220), rnd.randint(50, 80)))
        if land["water"] == "shore":
            top = 596
            pts = [(-10, top + 20)]
            for x in range(0, 1040, 64):
                pts.append((x, top + rnd.randint(0, 18)))
            pts += [(1034, 778), (-10, 778)]
            draw.append("water deep:35 " + ";".join("%d,%d" % p for p in pts))
            self.water_boxes.append((0, top - 8, 1023, 767))
        entry_y = self.entry[1]
        span = free[1] - free[0]
        if feature == "river" and span > 130:
            cx = (free[0] + free[1]) // 2
            pts_l, pts_r = [], []
            for y in range(-10, 800, 60):
                wob = int(26 * ((y // 60) % 3 - 1)) + rnd.randint(-6, 6)
                pts_l.append((cx - 34 + wob, y))
                pts_r.append((cx + 34 + wob, y))
            draw.append("water lake " + ";".join("%d,%d" % p for p in pts_l + pts_r[::-1]))
            self.water_boxes.append((cx - 76, 0, cx + 76, 767))
            self.sprites.append((cx, rnd.choice([90, 520]), 3, "MAPS_IMAGES_DECOR_BOAT", 24, 16))
        elif feature in ("pond", "lake") and span > 150:
            big = feature == "lake"
            rx = min(span // 2 - 20, 140 if big else 90)
            ry = 120 if big else 66
            cx = (free[0] + free[1]) // 2
            # Clear of the road in from the left.
            choices = [y for y in range(TOP + ry + 10, BOTTOM - ry - 10, 10)
                       if abs(y - entry_y) > ry + 30 or free[0] > 0]
            if choices:
                cy = rnd.choice(choices)
                pts = []
                for k in range(18):
                    a = 6.2832 * k / 18
                    f = 1 + rnd.uniform(-0.1, 0.1)
                    pts.append((int(cx + rx * f * math.cos(a)), int(cy + ry * f * math.sin(a))))
                draw.append("water lake " + ";".join("%d,%d" % p for p in pts))
                self.water_boxes.append((cx - rx - 14, cy - ry - 14, cx + rx + 14, cy + ry + 14))
                if big:
                    self.sprites.append((cx + rx // 3, cy, 3, "MAPS_IMAGES_DECOR_BOAT", 24, 16))
        elif feature == "fields" and span > 100:
            y = TOP + 8
            colours = ["gold:-10", "grass:-20", "orange:-35", "sand:-5", "grass:15"]
            while y < BOTTOM - 60:
                h = rnd.randint(70, 130)
                b = min(y + h, BOTTOM - 10)
                if free[0] == 0 and y - 20 < entry_y < b + 20:
                    y = entry_y + 24
                    continue
                draw.append("field %s %d,%d,%d,%d" % (rnd.choice(colours), free[0] + 14, y,
                                                      free[1] - 14, b))
                draw.append("fence %s %d,%d;%d,%d" % (self.fence_colour, free[0] + 10, b + 6,
                                                      free[1] - 10, b + 6))
                self.water_boxes.append((free[0] + 10, y - 6, free[1] - 10, b + 8))
                y = b + 22
        elif feature == "orchard" and span > 90:
            for y in range(TOP + 40, BOTTOM - 20, 46):
                for x in range(free[0] + 30, free[1] - 20, 46):
                    if not self.blocked(x, y, 16):
                        draw.append("tree %s %d,%d,%d" % (land["trees"], x, y, 14))
                        self.water_boxes.append((x - 14, y - 14, x + 14, y + 14))
        elif feature == "park" and span > 120:
            cx, cy = (free[0] + free[1]) // 2, (self.plots[0][1] + self.plots[-1][1]) // 2
            if free[0] == 0 and abs(cy - entry_y) < 90:
                cy = entry_y + 150 if entry_y < 300 else entry_y - 150
            draw.append("ellipse %s %d,%d,%d,%d" % (land["ground"].split(":")[0] + ":10", cx, cy,
                                                     min(span // 2 - 10, 110), 90))
            draw.append("path sand:-5 8 %d,%d;%d,%d" % (cx - 100, cy, cx + 100, cy))
            draw.append("path sand:-5 8 %d,%d;%d,%d" % (cx, cy - 85, cx, cy + 85))
            self.sprites.append((cx, cy, 3, "MAPS_IMAGES_DECOR_FOUNTAIN", 20, 20))
            self.water_boxes.append((cx - 110, cy - 90, cx + 110, cy + 90))
        # Lawns in front of the plots.
        for x, y in self.plots:
            draw.append("lot %s:%d %d,%d,%d,%d" % (land["ground"].split(":")[0], self.lawn,
                                                   x - HALF_W + 6, y + 20, x + HALF_W - 6,
                                                   y + HALF_H - 4))
        # The streets over everything; a bridge where one crosses water.
        for line in self.roads:
            draw.append("road %s %d %s" % (self.road_colour, self.road_w,
                                           ";".join("%d,%d" % p for p in line)))
        for l, t, r, b in self.water_boxes[:2]:
            (x0, y), (x1, _) = self.roads[-1]
            if t < y < b and x0 < r and x1 > l and feature in ("river", "lake", "pond"):
                bl, br = max(x0, l + 4), min(x1, r - 4)
                draw.append("road wood:-15 %d %d,%d;%d,%d" % (ROAD, bl, y, br, y))
                draw.append("fence darkwood %d,%d;%d,%d" % (bl, y - ROAD // 2 + 2, br,
                                                            y - ROAD // 2 + 2))
                draw.append("fence darkwood %d,%d;%d,%d" % (bl, y + ROAD // 2 + 12, br,
                                                            y + ROAD // 2 + 12))
        # A flag on the green, clear of the edges where the cover stands.
        spot = self.free_spot(20, (EDGE + 20, TOP + 30, 1023 - EDGE - 20, BOTTOM - 30))
        if spot:
            self.sprites.append((spot[0], spot[1], 3, "MAPS_IMAGES_DECOR_FLAG", 18, 18))
        # Trees wherever the land is free, thicker in the woods.
        density = {"woods": 110, "meadow": 35}.get(feature, 55)
        trees = []
        for _ in range(4000):
            if len(trees) >= density:
                break
            r = rnd.randint(12, 22)
            x, y = rnd.randint(0, 1023), rnd.randint(TOP + 10, 760)
            if self.blocked(x, y, r) or any(abs(x - a) < r + c and abs(y - b) < r + c
                                            for a, b, c in trees):
                continue
            trees.append((x, y, r))
        for x, y, r in sorted(trees, key=lambda t: t[1]):
            draw.append("tree %s %d,%d,%d" % (land["trees"], x, y, r))
        # A fence along the back of the lowest row's gardens.
        if self.fenced:
            y = max(py for _, py in self.plots) + HALF_H + 4
            draw.append("fence %s %d,%d;%d,%d" % (self.fence_colour, self.area[0], y,
                                                  self.area[1], y))

    def plots_text(self, title):
        out = ["# %s: %d plots along the streets; the trucks drive in from the left." %
               (title, len(self.plots)), "# Written by data/tools/towns.py.", "", "[Plots]",
               "NumPlots=%d" % len(self.plots)]
        for i, p in enumerate(self.plots):
            out += ["", "[Plot %d]" % (i + 1), "xMap=%d" % p[0], "yMap=%d" % p[1]]
            for k, (x, y) in enumerate(self.path_to(p)):
                out += ["xPath%d=%d" % (k + 1, x), "yPath%d=%d" % (k + 1, y)]
        out += ["", "[Sprites]", "NumSprites=%d" % len(self.sprites)]
        for i, (x, y, z, image, _, _) in enumerate(self.sprites):
            out += ["", "[Sprite %d]" % (i + 1), "x=%d" % x, "y=%d" % y, "z=%d" % z,
                    "Image=%s" % image]
        # The streets as the background draws them, for the data check.
        out += ["", "[Roads]", "NumRoads=%d" % len(self.roads), "Width=%d" % (ROAD + 4)]
        for i, line in enumerate(self.roads):
            out.append("Road%d=%s" % (i + 1, ";".join("%d,%d" % p for p in line)))
        return "\n".join(out) + "\n"

    def town_text(self, ext="png"):
        out = ["[town]", "path=maps/images/bkgnds/%s.%s" % (self.name, ext),
               "colour=%s" % self.land["ground"], "tufts=450"]
        out += ["draw%d=%s" % (i + 1, d) for i, d in enumerate(self.draw)]
        return "\n".join(out) + "\n"


def nearest(a, b, p):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / length))
    return (int(round(ax + t * dx)), int(round(ay + t * dy)))


def on_segment(a, b, p):
    (ax, ay), (bx, by) = a, b
    if (bx - ax) * (p[1] - ay) != (by - ay) * (p[0] - ax):
        return False
    return min(ax, bx) <= p[0] <= max(ax, bx) and min(ay, by) <= p[1] <= max(ay, by)


def level_goals(track, level, goals):
    # The table's goals with the level file's [Goals] over them.
    goals = list(goals) + [(0, 0, 0)] * (4 - len(goals))
    path = "data/rez/maps/tracks/track%d/levels/Level%02d.vkf" % (track, level)
    try:
        text = open(path).read()
    except OSError:
        return goals
    keys = {(int(k), f): int(v) for k, f, v in
            re.findall(r'^Goal(\d)_(Type|Data1|Data2)=(-?\d+)', text, re.M)}
    for k in range(1, 5):
        if (k, "Type") in keys:
            goals[k - 1] = (keys[(k, "Type")], keys.get((k, "Data1"), 0), keys.get((k, "Data2"), 0))
    return goals


def held_for_goals(track, level, goals):
    # The houses a house goal asks for that the level does not build: the
    # town holds them, rundown, so that they come on the market at half their
    # value and at a price the level's money and rent reach.
    held = {}
    for kind, model, n in level_goals(track, level, goals):
        first = FIRST_BUILT.get(model, 99)
        if kind == GOAL_HOUSE and (first == 99 or (track == 2 and level < first)):
            held[model] = max(held.get(model, 0), n)
    return held


# The levels whose start money and rent do not reach the price of all the
# houses their goal asks for, even run-down: the player starts with one of
# them (LevelGoalsTest checks the sums).
GIVEN_FOR_GOALS = {(2, 7): {3: 1}, (2, 8): {3: 1}}


def layout_text(title, level, count, held, given):
    # A player's house or two to start from, the game's own houses, a rundown
    # one on every third level and the houses the goals ask for that the
    # level does not build, some of them the player's.
    player = 1 + level % 2
    game = min(count // 4, 2 + level % 4)
    rundown = {m: n - given.get(m, 0) for m, n in held.items()}
    if level % 3 == 0:
        rundown[3] = rundown.get(3, 0) + 1
    out = ["# %s: houses placed on the free plots." % title,
           "# Written by data/tools/towns.py.", "", "[Player Plots]",
           "HouseModel1=%d" % player]
    out += ["HouseModel%d=%d" % (m, given[m]) for m in sorted(given)]
    out += ["", "[Game Plots]"]
    out += ["HouseModel%d=%d" % (m, n) for m, n in ((1, game - game // 2), (2, game // 2)) if n]
    out += ["RundownModel%d=%d" % (m, rundown[m]) for m in sorted(rundown) if rundown[m]]
    assert player + sum(given.values()) + game + sum(rundown.values()) <= count, title
    return "\n".join(out) + "\n"


def read_plots(path):
    plots = []
    cur = None
    for line in open(path):
        line = line.strip()
        if line.startswith("[Plot "):
            cur = {}
            plots.append(cur)
        elif line.startswith("["):
            cur = None
        elif cur is not None and "=" in line:
            k, v = line.split("=", 1)
            if k in ("xMap", "yMap"):
                cur[k] = int(v)
    return [(p["xMap"], p["yMap"]) for p in plots if "xMap" in p]


# Half the size of each decoration's picture (gen/houses.vkf).
DECOR_HALF = {"FOUNTAIN": (20, 20), "FLAG": (18, 18), "BOAT": (24, 16)}


def read_sprites(path):
    # The decorations a plots file places, as (x, y, z, image, half w, half h).
    sprites, cur = [], None
    for line in open(path):
        line = line.strip()
        if line.startswith("[Sprite "):
            cur = {}
            sprites.append(cur)
        elif line.startswith("["):
            cur = None
        elif cur is not None and "=" in line:
            k, v = line.split("=", 1)
            cur[k] = v
    out = []
    for d in sprites:
        image = d.get("Image", "").upper()
        hw, hh = DECOR_HALF.get(image.rsplit("_", 1)[-1], (24, 24))
        out.append((int(d["x"]), int(d["y"]), int(d.get("z", 1)), image, hw, hh))
    return out


def cover_text(level, plots):
    # Tree-tops in the margins: clear of every plot of the towns that use
    # this level number, of the top bar and of the bar.
    rnd = random.Random("cover%d" % level)
    spots = []
    tries = 0
    while len(spots) < 3 and tries < 4000:
        tries += 1
        x = rnd.choice([rnd.randint(20, 28), rnd.randint(996, 1004), rnd.randint(20, 1004)])
        y = rnd.randint(TOP + COVER_R + 8, BOTTOM - COVER_R - 30)
        if any(abs(x - px) < HALF_W + COVER_R and abs(y - py) < HALF_H + COVER_R
               for px, py in plots):
            continue
        if any(abs(x - a) < 2 * COVER_R and abs(y - b) < 2 * COVER_R for a, b in spots):
            continue
        spots.append((x, y))
    out = ["# Level %d's cover sprites: tree-tops over the town map (the pictures of" % level,
           "# MAPS/IMAGES/CUTOUTS/LEVEL%02d, by number), clear of every plot of the towns" % level,
           "# that use this level number, of the top bar and of the bar.",
           "# Written by data/tools/towns.py."]
    for i, (x, y) in enumerate(spots):
        out += ["[SPRITE]", "imagenum=%d" % (i % 3), "xstart=%d" % x, "ystart=%d" % y, ""]
    return "\n".join(out), len(spots)


def globe_pins(path):
    pins, shire, cur = {}, None, None
    for line in open(path):
        line = line.strip()
        if line.startswith("["):
            cur = line[1:-1]
        elif "=" in line and cur:
            k, v = line.split("=", 1)
            if k in ("xMap", "yMap"):
                if cur == "ShirePlot":
                    shire = (shire or {})
                    shire[k] = int(v)
                elif cur.startswith("Plot "):
                    pins.setdefault(int(cur[5:]), {})[k] = int(v)
    return ({n: (p["xMap"], p["yMap"]) for n, p in pins.items()},
            (shire["xMap"], shire["yMap"]) if shire else None)


def blob(rnd, l, t, r, b, steps=28):
    cx, cy, rx, ry = (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2
    pts = []
    for k in range(steps):
        a = 2 * math.pi * k / steps
        f = 1 + rnd.uniform(-0.05, 0.09)
        # Squarer than an ellipse, so the corners' pins stay on land.
        c, s_ = math.cos(a), math.sin(a)
        sq = 1 / max(abs(c) ** 3 + abs(s_) ** 3, 1e-6) ** (1 / 3)
        pts.append((int(cx + rx * f * c * sq), int(cy + ry * f * s_ * sq)))
    return pts


def inside(pts, x, y):
    result = False
    for a in range(len(pts)):
        (x0, y0), (x1, y1) = pts[a], pts[a - 1]
        if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
            result = not result
    return result


def seg_dist(x, y, a, b):
    # How far (x, y) lies from the segment a-b.
    dx, dy = b[0] - a[0], b[1] - a[1]
    u = max(0, min(1, ((x - a[0]) * dx + (y - a[1]) * dy) / max(1, dx * dx + dy * dy)))
    return math.hypot(x - a[0] - u * dx, y - a[1] - u * dy)


def city_names():
    # The towns' names by city number, as the language file has them.
    names, cur = {}, None
    for line in open("data/rez/info/lang-english.vkf", encoding="utf-8"):
        line = line.strip()
        if line.startswith("ID="):
            m = re.match(r"ID=VIS_LEVELMGR_CITY_(\d+)$", line)
            cur = int(m.group(1)) if m else None
        elif line.startswith("val=") and cur is not None:
            names[cur] = line[4:]
            cur = None
    return names


def globe_text(track, out_path):
    # The globe of a track: an island for each town under its pins, a dashed
    # way from pin to pin of the town in level order, woods, hills and
    # villages beside it, the town's name below its pins, and the shire's
    # farm on its own island.
    pins, shire = globe_pins("data/rez/maps/tracks/track%d/globe/Globe01.vkf" % track)
    rnd = random.Random("globe%d" % track)
    names = city_names()
    city = {r[0]: r[5] for r in rows(track)}
    towns = {}
    for n in sorted(pins):
        towns.setdefault(city[n], []).append(n)
    draw, texts, lands, clear, ways = [], [], [], [], []
    near = list(pins.values()) + ([shire] if shire else [])
    for c, levels in towns.items():
        xs = [pins[n][0] for n in levels]
        ys = [pins[n][1] for n in levels]
        # The name's box, below the pins and their marker rings.
        label = (min(xs) - 20, max(ys) + 22, max(xs) + 20, max(ys) + 46)
        clear.append(label)
        land = blob(rnd, min(xs) - 32, min(ys) - 56, max(xs) + 32, max(ys) + 70)
        lands.append(land)
        draw.append("water grass " + ";".join("%d,%d" % p for p in land))
        for _ in range(2):
            rx, ry = rnd.randint(40, 70), rnd.randint(18, 26)
            x = rnd.randint(min(xs) - 20 + rx, max(xs) + 20 - rx)
            y = rnd.randint(min(ys) - 30 + ry, max(ys) + 40 - ry)
            draw.append("hill grass %d,%d,%d,%d" % (x, y, rx, ry))
        if len(levels) > 1:
            draw.append("trail sand:-30 4 " + ";".join("%d,%d" % pins[n] for n in levels))
            ways += [(pins[a], pins[b]) for a, b in zip(levels, levels[1:])]
        texts.append("text%d=Title 20 cream centre %d,%d,%d,%d %s" % ((len(texts) + 1,) + label +
                                                                      (names[c],)))
    items = []
    for land in lands:
        l, r = min(x for x, _ in land), max(x for x, _ in land)
        t, b = min(y for _, y in land), max(y for _, y in land)
        placed = 0
        for _ in range(400):
            if placed >= 16:
                break
            x, y = rnd.randint(l, r), rnd.randint(t, b)
            if any(abs(x - px) < 20 and -46 < y - py < 18 for px, py in near):
                continue
            if not all(inside(land, x + dx, y + dy) for dx in (-16, 16) for dy in (-16, 18)):
                continue
            if any(seg_dist(x, y, a, b) < 13 for a, b in ways):
                continue
            if any(a - 14 < x < c + 14 and b_ - 16 < y < d + 14 for a, b_, c, d in clear):
                continue
            if any(abs(x - a) < 22 and abs(y - b_) < 20 for a, b_, _ in items):
                continue
            items.append((x, y, rnd.random()))
            placed += 1
    for x, y, kind in sorted(items, key=lambda i: i[1]):
        if kind < 0.22:
            draw.append("house %s %d,%d,%d" % (rnd.choice(["cream", "sand", "white"]), x, y + 8,
                                               rnd.randint(16, 22)))
        else:
            draw.append("tree forest %d,%d,%d" % (x, y, rnd.randint(7, 11)))
    if shire:
        x, y = shire
        draw.append("water grass:8 " + ";".join("%d,%d" % p for p in blob(rnd, x - 46, y - 40,
                                                                            x + 46, y + 40, 16)))
        draw.append("field gold:-10 %d,%d,%d,%d" % (x - 34, y + 4, x - 4, y + 26))
        draw.append("fence wood %d,%d;%d,%d" % (x - 36, y + 32, x + 30, y + 32))
        draw.append("house brick:20 %d,%d,%d" % (x + 14, y + 22, 34))
        draw.append("tree forest %d,%d,%d" % (x - 22, y - 18, 11))
        draw.append("tree forest %d,%d,%d" % (x + 28, y - 24, 9))
        texts.append("text%d=Title 22 cream centre %d,%d,%d,%d SHIRE" % (
            len(texts) + 1, x - 50, y + 52, x + 50, y + 76))
    return "\n".join(["[town]", "path=%s" % out_path, "colour=deep", "tufts=700"] +
                      ["draw%d=%s" % (i + 1, d) for i, d in enumerate(draw)] + texts) + "\n"


# The hand-made towns' backgrounds: their rows of plots keep their places
# and their trucks' roads; the land around them is dressed like the others.
# Level 2's is stored as JPEG, level 3's as JPEG 2000 (the loaders' tests).
HAND_MADE_EXT = {"Level02": "jpg", "Level03": "jp2"}


def hand_made_town(image, plots, city, hood, level):
    t = Town(image, city, hood, level)
    t.plots = read_plots("data/rez/maps/plots/%s.vkf" % plots)
    # Its own decorations stay where they are; no tree grows over them.
    t.decor = read_sprites("data/rez/maps/plots/%s.vkf" % plots)
    t.road_w = HAND_ROAD
    t.roads, t.avenue = hand_made_streets(t.plots)
    t.entry = t.roads[0][0]
    t.area = (min(x for x, _ in t.plots) - HALF_W, max(x for x, _ in t.plots) + HALF_W)
    t.side = "right"
    t.fenced = False
    t.scenery()
    return t.town_text(HAND_MADE_EXT.get(image, "png"))


# The hand-made towns' rows stand 160 apart, so their streets are narrower:
# one below each row, between its gardens and the next row's houses, and an
# avenue right of the blocks joining them; the road in from the left is the
# first street.
HAND_ROAD = 16


def hand_made_streets(plots):
    ys = sorted(set(y for _, y in plots))
    right = max(x for x, _ in plots) + HALF_W
    left = min(x for x, _ in plots) - HALF_W
    avenue = right + HAND_ROAD // 2 + 10
    streets = [y + HALF_H + HAND_ROAD // 2 + 1 for y in ys]
    roads = [[(-40, streets[0]), (avenue + HAND_ROAD // 2, streets[0])]]
    roads += [[(left - 6, s), (avenue + HAND_ROAD // 2, s)] for s in streets[1:]]
    roads.append([(avenue, streets[0]), (avenue, streets[-1])])
    return roads, avenue


def hand_made_route(plots, roads, avenue, plot):
    # In from the left along the first street, down the avenue to the plot's
    # row, back along its street and up to the plot's front.
    px, py = plot
    ys = sorted(set(y for _, y in plots))
    street = roads[ys.index(py)][0][1]
    first = roads[0][0]
    if street == first[1]:
        return [first, (px, street), (px, py + HALF_H - 6)]
    return [first, (avenue, first[1]), (avenue, street), (px, street), (px, py + HALF_H - 6)]


def resample(route, count):
    # As many points as the file had (its tests lean on the long and the
    # one-point roads): the longest leg split in two until there are enough;
    # the points stay on the streets.
    if count <= 1:
        return [route[-1]]
    pts = list(route)
    while len(pts) < count:
        k = max(range(len(pts) - 1),
                key=lambda i: abs(pts[i][0] - pts[i + 1][0]) + abs(pts[i][1] - pts[i + 1][1]))
        (x0, y0), (x1, y1) = pts[k], pts[k + 1]
        pts.insert(k + 1, ((x0 + x1) // 2, (y0 + y1) // 2))
    return pts


def read_paths(path):
    # Each plot's number of road points and whether the first repeats.
    out, cur = [], None
    for line in open(path):
        line = line.strip()
        if line.startswith("[Plot "):
            cur = {}
            out.append(cur)
        elif line.startswith("["):
            cur = None
        elif cur is not None and "=" in line:
            k, v = line.split("=", 1)
            if k.startswith(("xPath", "yPath")):
                cur[k] = int(v)
    res = []
    for p in out:
        n = sum(1 for k in p if k.startswith("xPath"))
        twice = n > 1 and (p["xPath1"], p["yPath1"]) == (p["xPath2"], p["yPath2"])
        res.append((n, twice))
    return res


def hand_made_plots_file(plots):
    # Rewrites the trucks' roads and the [Roads] of a hand-made plots file;
    # its comments, plots and decorations stay as they were made.
    path = "data/rez/maps/plots/%s.vkf" % plots
    places = read_plots(path)
    paths = read_paths(path)
    roads, avenue = hand_made_streets(places)
    lines = open(path).read().split("\n")
    out, plot = [], -1
    section = None
    for line in lines:
        if line.startswith("["):
            section = line
            if line.startswith("[Plot "):
                plot += 1
            elif line == "[Roads]":
                continue
        if section == "[Roads]" or line.startswith(("xPath", "yPath")):
            continue
        out.append(line)
        if line.startswith("yMap=") and section.startswith("[Plot "):
            n, twice = paths[plot]
            route = hand_made_route(places, roads, avenue, places[plot])
            pts = resample(route, n - 1 if twice else n)
            if twice:
                pts.insert(0, pts[0])
            for k, (x, y) in enumerate(pts):
                out += ["xPath%d=%d" % (k + 1, x), "yPath%d=%d" % (k + 1, y)]
    while out and out[-1] == "":
        out.pop()
    out += ["", "[Roads]", "NumRoads=%d" % len(roads), "Width=%d" % HAND_ROAD]
    for i, line in enumerate(roads):
        out.append("Road%d=%s" % (i + 1, ";".join("%d,%d" % p for p in line)))
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    titles = {2: "Level %02d", 7: "Bonus level %d", 5: "Endless map %d"}
    towns = []
    made = {}
    drawn = set()
    for track in (2, 7, 5):
        for level, image, plots, layout, goals, city, hood in rows(track):
            title = titles[track] % level
            if plots in MADE_BY_HAND:
                if plots not in made:
                    made[plots] = None
                    hand_made_plots_file(plots)
                if image not in drawn:
                    drawn.add(image)
                    towns.append(hand_made_town(image, plots, city, hood, level))
                if (track, layout) in HAND_MADE_LAYOUTS:
                    continue
                count = len(read_plots("data/rez/maps/plots/%s.vkf" % plots))
                with open("data/rez/maps/tracks/track%d/layouts/%s.vkf" % (track, layout),
                          "w") as f:
                    f.write(layout_text(title, level, count, held_for_goals(track, level, goals),
                                        GIVEN_FOR_GOALS.get((track, level), {})))
                continue
            if plots not in made:
                count = plot_count(goals)
                t = Town(image, city, hood, level)
                t.lay_out(count)
                t.scenery()
                made[plots] = t
                towns.append(t.town_text())
                with open("data/rez/maps/plots/%s.vkf" % plots, "w") as f:
                    f.write(t.plots_text(title))
            count = len(made[plots].plots)
            with open("data/rez/maps/tracks/track%d/layouts/%s.vkf" % (track, layout), "w") as f:
                f.write(layout_text(title, level, count, held_for_goals(track, level, goals),
                                    GIVEN_FOR_GOALS.get((track, level), {})))
    head = ["# The backgrounds of the towns data/tools/towns.py lays out: the land, the",
            "# streets the trucks drive, the water, trees and fences. Written by",
            "# data/tools/towns.py.", ""]
    with open("data/gen/towns.vkf", "w") as f:
        f.write("\n".join(head) + "\n" + "\n".join(towns))
    # The cover sprites of every level number the tracks use.
    by_number = {}
    for track in (2, 7, 5):
        for r in rows(track):
            by_number.setdefault(r[0], []).extend(read_plots("data/rez/maps/plots/%s.vkf" % r[2]))
    frames = ["# The cover sprites' pictures of the levels data/tools/towns.py places them",
              "# for: clumps of tree crowns over the town's edges. Written by",
              "# data/tools/towns.py.", ""]
    for level in sorted(by_number):
        text, n = cover_text(level, by_number[level])
        with open("data/rez/maps/images/cutouts/Level%02d.vkf" % level, "w") as f:
            f.write(text)
        if level in COVER_PICTURES_ELSEWHERE:
            continue
        frames += ["[decor]", "path=maps/images/cutouts/Level%02d" % level, "look=treetops",
                   "count=3", "size=96,96", ""]
    with open("data/gen/cutouts.vkf", "w") as f:
        f.write("\n".join(frames))
    globes = ["# The globe maps of tracks 2 and 7. Written by data/tools/towns.py.", "",
              globe_text(2, "GLOBE/IMAGES/SCREENS/02.png"),
              globe_text(7, "GLOBE/IMAGES/SCREENS/07.png")]
    with open("data/gen/globemaps.vkf", "w") as f:
        f.write("\n".join(globes))


if __name__ == "__main__":
    main()
