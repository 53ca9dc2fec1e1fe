#!/usr/bin/env python3
"""tools/check-commands.py on small trees: what it must refuse and pass."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "..", "tools", "check-commands.py")

CORE = "game/core/GameCommands.h"
CORE_TEXT = "enum GameCommand\n{\n    GAMECMD_TITLE = 40001,\n    GAMECMD_QUIT = 40002,\n};\n"

# (what the tree adds to the core table, exit code, the error or None)
CASES = [
    # A second name for a number, in another library's table.
    ({"game/play/PlayDialogCommands.h": "#define PLAYCMD_QUIT 40002\n"}, 1,
     "40002 has 2 names: GAMECMD_QUIT (game/core/GameCommands.h:4), "
     "PLAYCMD_QUIT (game/play/PlayDialogCommands.h:1)"),
    # Two commands of one receiver on one number.
    ({CORE: CORE_TEXT.replace("};", "    GAMECMD_ABOUT = 40001,\n};")}, 1,
     "40001 has 2 names: GAMECMD_ABOUT (game/core/GameCommands.h:5), "
     "GAMECMD_TITLE (game/core/GameCommands.h:3)"),
    # A command named beside the code that uses it.
    ({"game/front/EndlessState.cpp": "const int kCmdShiftU = 45239;\n"}, 1,
     "game/front/EndlessState.cpp:1: kCmdShiftU = 45239: name command ids in the "
     "library's *Commands.h"),
    # A command outside the core's range, named beside its screen.
    ({"game/front/ModeState.h": "#define MODECMD_CONTINUE 24100\n"}, 1,
     "game/front/ModeState.h:1: MODECMD_CONTINUE = 24100: name command ids in the "
     "library's *Commands.h"),
    # A table's number inside another table's block.
    ({"game/bar/BarCommands.h": "enum { BARMENU_CMD_BLOCK_FIRST = 3000, BARMENU_CMD_BLOCK_LAST = 5999 };\n",
      "game/net/NetCommands.h": "enum { SCORESCMD_TAB = 4300 };\n"}, 1,
     "game/net/NetCommands.h:1: SCORESCMD_TAB = 4300 is inside the block BARMENU_CMD of "
     "game/bar/BarCommands.h"),
    # Commands written as numbers: posted, a button table's row in the
    # library's block, a command moved by a number to another.
    ({"game/front/TitleState.cpp": "Post(GAMECMD_EMAILEXIT, 42032);\n"}, 1,
     "game/front/TitleState.cpp:1: 42032: a command written as a number; use its name "
     "from the library's *Commands.h"),
    ({"game/bar/BarCommands.h": "enum { BARMENU_CMD_BLOCK_FIRST = 3000, BARMENU_CMD_BLOCK_LAST = 5999 };\n",
      "game/bar/menus/BarMenuService.cpp": "const B s_a[] = {\n    {4102, 31, \"WELL\"},\n};\n"},
     1, "game/bar/menus/BarMenuService.cpp:2: 4102: a command written as a number; use its "
     "name from the library's *Commands.h"),
    ({"game/bar/menus/BarMenuPark.cpp": "return nCommand - 3478;\n"}, 1,
     "game/bar/menus/BarMenuPark.cpp:1: 3478: a command written as a number; use its name "
     "from the library's *Commands.h"),
    # A block's numbers in another library's code are its own (sprite ids),
    # and a named command posted is fine.
    ({"game/bar/BarCommands.h": "enum { BARMENU_CMD_BLOCK_FIRST = 3000, BARMENU_CMD_BLOCK_LAST = 5999 };\n",
      "game/town/MapMgr.h": "#define MAPMGR_HOVER_SPRITE_ID 5305\n",
      "game/town/Sprites.cpp": "const S s_a[] = {{5501, 1}};\n",
      "game/front/TitleState.cpp": "Post(GAMECMD_EMAILEXIT, MSGBOX_SUBMIT);\n"}, 0, None),
    # The listed shared number, a picture id in the range, and a larger number.
    ({"game/play/PlayDialogCommands.h": "#define PLAYCMD_PREVCITY 45243\n",
      "game/front/FrontCommands.h": "enum { TITLECMD_HIGHSCORES = 45243 };\n",
      "game/bar/BarTab.h": "#define BARTAB_HEADER_SPRITE_ID 40012\n",
      "game/town/Data.cpp": "const int kPrice = 440000;\n"}, 0, None),
]

BAR = "game/bar/BarCommands.h"
RANGES = ("enum { BARMENU_CMD_BLOCK_FIRST = 3000, BARMENU_CMD_BLOCK_LAST = 5999,\n"
          "    BARMENUCONSTRUCTHOUSE_CMD_FIRST = 3061, BARMENUCONSTRUCTHOUSE_CMD_LAST = 3066,\n"
          "    BARMENUCONSTRUCTHOUSE_CMD_THIRD = BARMENUCONSTRUCTHOUSE_CMD_FIRST + 2 };\n")
CASES += [
    # Ranges and blocks: a range's members are written from its bounds, and
    # a range may stand in its own table's block.
    ({BAR: RANGES}, 0, None),
    # A number of the same table inside its range.
    ({BAR: RANGES + "enum { BARMENUHOUSE_CMD_SELL = 3063 };\n"}, 1,
     "game/bar/BarCommands.h:4: BARMENUHOUSE_CMD_SELL = 3063 is inside the range "
     "BARMENUCONSTRUCTHOUSE_CMD of game/bar/BarCommands.h: write its members from the "
     "range's bounds"),
    # A bound without its other half.
    ({BAR: "enum { BARMENUCONSTRUCTFARM_CMD_FIRST = 4210 };\n"}, 1,
     "game/bar/BarCommands.h:1: the range BARMENUCONSTRUCTFARM_CMD has no LAST bound"),
    # Two ranges over one number; a range in another table's block.
    ({BAR: RANGES + "enum { BARMENUCONSTRUCTSHOP_CMD_FIRST = 3066, "
      "BARMENUCONSTRUCTSHOP_CMD_LAST = 3070 };\n"}, 1,
     "game/bar/BarCommands.h:2: the range BARMENUCONSTRUCTHOUSE_CMD (3061-3066) overlaps the "
     "range BARMENUCONSTRUCTSHOP_CMD of game/bar/BarCommands.h (3066-3070)"),
    ({BAR: RANGES, "game/net/NetCommands.h": "enum { SCORESCMD_TAB_FIRST = 3067, "
      "SCORESCMD_TAB_LAST = 3070 };\n"}, 1,
     "game/bar/BarCommands.h:1: the block BARMENU_CMD (3000-5999) overlaps the range "
     "SCORESCMD_TAB of game/net/NetCommands.h (3067-3070)"),
]


def run_check(tree):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return run.returncode, run.stderr.splitlines()


failed = 0
for files, code, line in CASES:
    tree = {CORE: CORE_TEXT}
    tree.update(files)
    rc, errors = run_check(tree)
    if rc != code or errors != ([line] if line else []):
        print(f"FAIL: {sorted(files)}: exit {rc}, errors {errors}")
        failed += 1

# The game's own tables pass, and each of these numbers planted in one of them
# is refused: inside a range reached from its bounds, on a named button, inside
# another library's block of new commands.
GAME = os.path.join(HERE, "..", "..", "..", "game")
REAL = {}
for folder in sorted(os.listdir(GAME)):
    for f in sorted(os.listdir(os.path.join(GAME, folder))):
        if f.endswith("Commands.h"):
            with open(os.path.join(GAME, folder, f)) as text:
                REAL[f"game/{folder}/{f}"] = text.read()
PROBES = [
    ("game/bar/BarCommands.h", "BARMENU_CMD_PROBE", 3063),
    ("game/talk/TalkCommands.h", "TALKTEST_CMD_PROBE", 8808),
    ("game/core/GameCommands.h", "PLAYCMD_PROBE", 44153),
    ("game/front/FrontCommands.h", "ENDLESSCMD_PROBE", 205),
    ("game/front/FrontCommands.h", "FRONTCMD_PROBE", 41060),
    ("game/net/NetCommands.h", "SCORESCMD_PROBE", 6304),
]
rc, errors = run_check(REAL)
if rc != 0 or errors:
    print(f"FAIL: the game's tables: exit {rc}, errors {errors}")
    failed += 1
for rel, name, value in PROBES:
    tree = dict(REAL)
    tree[rel] += f"enum {{ {name} = {value} }};\n"
    rc, errors = run_check(tree)
    if rc != 1 or not any(f"{name} " in e or f"{name} (" in e for e in errors):
        print(f"FAIL: {name} = {value} in {rel}: exit {rc}, errors {errors}")
        failed += 1
sys.exit(1 if failed else 0)
