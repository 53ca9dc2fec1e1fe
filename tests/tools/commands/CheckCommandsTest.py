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
    ({"game/bar/BarCommands.h": "enum { BARMENU_CMD_FIRST = 3000, BARMENU_CMD_LAST = 5999 };\n",
      "game/net/NetCommands.h": "enum { SCORESCMD_TAB = 4300 };\n"}, 1,
     "game/net/NetCommands.h:1: SCORESCMD_TAB = 4300 is inside the block BARMENU_CMD of "
     "game/bar/BarCommands.h"),
    # Commands written as numbers: posted, a button table's row in the
    # library's block, a command moved by a number to another.
    ({"game/front/TitleState.cpp": "Post(GAMECMD_EMAILEXIT, 42032);\n"}, 1,
     "game/front/TitleState.cpp:1: 42032: a command written as a number; use its name "
     "from the library's *Commands.h"),
    ({"game/bar/BarCommands.h": "enum { BARMENU_CMD_FIRST = 3000, BARMENU_CMD_LAST = 5999 };\n",
      "game/bar/menus/BarMenuService.cpp": "const B s_a[] = {\n    {4102, 31, \"WELL\"},\n};\n"},
     1, "game/bar/menus/BarMenuService.cpp:2: 4102: a command written as a number; use its "
     "name from the library's *Commands.h"),
    ({"game/bar/menus/BarMenuPark.cpp": "return nCommand - 3478;\n"}, 1,
     "game/bar/menus/BarMenuPark.cpp:1: 3478: a command written as a number; use its name "
     "from the library's *Commands.h"),
    # A block's numbers in another library's code are its own (sprite ids),
    # and a named command posted is fine.
    ({"game/bar/BarCommands.h": "enum { BARMENU_CMD_FIRST = 3000, BARMENU_CMD_LAST = 5999 };\n",
      "game/town/MapMgr.h": "#define MAPMGR_HOVER_SPRITE_ID 5305\n",
      "game/town/Sprites.cpp": "const S s_a[] = {{5501, 1}};\n",
      "game/front/TitleState.cpp": "Post(GAMECMD_EMAILEXIT, MSGBOX_SUBMIT);\n"}, 0, None),
    # The listed shared number, a picture id in the range, and a larger number.
    ({"game/play/PlayDialogCommands.h": "#define PLAYCMD_PREVCITY 45243\n",
      "game/front/FrontCommands.h": "enum { TITLECMD_HIGHSCORES = 45243 };\n",
      "game/bar/BarTab.h": "#define BARTAB_HEADER_SPRITE_ID 40012\n",
      "game/town/Data.cpp": "const int kPrice = 440000;\n"}, 0, None),
]

failed = 0
for files, code, line in CASES:
    with tempfile.TemporaryDirectory() as root:
        tree = {CORE: CORE_TEXT}
        tree.update(files)
        for rel, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        errors = run.stderr.splitlines()
        if run.returncode != code or errors != ([line] if line else []):
            print(f"FAIL: {sorted(files)}: exit {run.returncode}, errors {errors}")
            failed += 1
sys.exit(1 if failed else 0)
