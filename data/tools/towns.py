#!/usr/bin/env python3
"""Writes the towns of the levels the hand-made sample files leave out.

For every level of the career (track 2), the bonus track (7) and the endless
track (5) whose plots, layout or background is missing, it writes the plots
file, the layout and a [screen] section of gen/towns.vkf, sized by the
level's goals. Files that already exist are left as they are. Run from the
repository's top: python3 data/tools/towns.py
"""
import os
import re

TABLES = {2: "game/levels/LevelCareerData.cpp", 7: "game/levels/LevelBonusData.cpp",
          5: "game/levels/LevelEndlessData.cpp"}
ROW = re.compile(r'LEVEL_ROW\((\d+), "(\w+)", "(\w+)", "(\w+)"(.*?)\),\s*(?=LEVEL_ROW|\};)',
                 re.S)
GOAL = re.compile(r'LEVEL_GOAL\((\d+), (\d+), (\d+)\)')
MAX_PLOTS = 24
COLUMNS = 8
ROWS_Y = (170, 330, 490)
# The backgrounds the hand-made data already draws (gen/houses.vkf).
MADE_BY_HAND = {"Level01", "Level02", "Level03", "Level04", "Level05", "Level23",
                "Level33", "Level70"}


def rows(track):
    text = open(TABLES[track]).read()
    for m in ROW.finditer(text):
        goals = [tuple(int(v) for v in g) for g in GOAL.findall(m.group(5))]
        yield int(m.group(1)), m.group(2), m.group(3), m.group(4), goals


def plot_count(goals):
    # Houses of a kind (2), blueprints (4), constructions (8) and buys (6)
    # want free plots: their count and a few more, at least twelve.
    need = max([g[1] for g in goals if g[0] in (2, 4, 6, 8)] + [0])
    return max(12, min(MAX_PLOTS, need + 6))


def plots_text(name, count):
    out = ["# %s: %d plots in three rows; the trucks drive in from the left." % (name, count),
           "# Written by data/tools/towns.py.", "", "[Plots]", "NumPlots=%d" % count]
    columns = min(COLUMNS, (count + len(ROWS_Y) - 1) // len(ROWS_Y))
    step = 880 // columns
    for i in range(count):
        r, c = divmod(i, columns)
        x = 90 + step * c + step // 2 - 60
        y = ROWS_Y[r]
        out += ["", "[Plot %d]" % (i + 1), "xMap=%d" % x, "yMap=%d" % y,
                "xPath1=-40", "yPath1=%d" % (y + 60), "xPath2=%d" % (x - 90),
                "yPath2=%d" % (y + 60), "xPath3=%d" % (x - 30), "yPath3=%d" % (y + 50)]
    out += ["", "[Sprites]", "NumSprites=1", "", "[Sprite 1]", "x=40", "y=660", "z=1",
            "Image=MAPS_IMAGES_DECOR_BOAT"]
    return "\n".join(out) + "\n"


def layout_text(title, level, count, goals):
    # A player's house or two to start from, the game's own houses, and a
    # rundown one on every third level; at least half the plots stay free.
    player = 1 + level % 2
    game = min(count // 4, 2 + level % 4)
    rundown = 1 if level % 3 == 0 else 0
    out = ["# %s: houses placed on the free plots." % title,
           "# Written by data/tools/towns.py.", "", "[Player Plots]",
           "HouseModel1=%d" % player, "", "[Game Plots]"]
    out += ["HouseModel%d=%d" % (m, n) for m, n in ((1, game - game // 2), (2, game // 2)) if n]
    if rundown:
        out.append("RundownModel3=%d" % rundown)
    return "\n".join(out) + "\n"


def screen_text(name, level):
    colour = ("grass", "forest")[level % 2]
    return "\n".join([
        "[screen]", "path=maps/images/bkgnds/%s.png" % name, "colour=%s" % colour, "grid=32",
        "rect1=sand 0,224,1023,237", "rect2=sand 0,384,1023,397", "rect3=sand 0,544,1023,557",
        "rect4=lake 0,640,1023,767", ""])


def write_new(path, text):
    if os.path.exists(path):
        return
    with open(path, "w") as f:
        f.write(text)


def main():
    titles = {2: "Level %02d", 7: "Bonus level %d", 5: "Endless map %d"}
    screens = []
    seen = set(MADE_BY_HAND)
    for track in (2, 7, 5):
        for level, image, plots, layout, goals in rows(track):
            count = plot_count(goals)
            write_new("data/rez/maps/plots/%s.vkf" % plots, plots_text(plots, count))
            write_new("data/rez/maps/tracks/track%d/layouts/%s.vkf" % (track, layout),
                      layout_text(titles[track] % level, level, count, goals))
            if image not in seen:
                seen.add(image)
                screens.append(screen_text(image, int(image[5:])))
    head = ["# The backgrounds of the towns data/tools/towns.py writes (roads where the",
            "# trucks drive, a lake below). Written by data/tools/towns.py.", ""]
    with open("data/gen/towns.vkf", "w") as f:
        f.write("\n".join(head) + "\n" + "\n".join(screens))


if __name__ == "__main__":
    main()
