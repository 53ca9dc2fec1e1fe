#!/usr/bin/env python3
"""Fails when a command id has two names, or is named outside a command table.

Each game library keeps its command ids in one header, game/<folder>/*Commands.h,
as enums (or #defines). A number there has one name, sender and receiver use
it; SHARED lists the numbers two different commands share on purpose. Outside
those headers no name in game/ may stand for a number of 40000-45999 unless
NOT_COMMANDS lists it (picture ids and times that happen to fall there).
"""
import argparse
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
LOW, HIGH = 40000, 45999

# Numbers two commands share, each with its own receiver, and why.
SHARED = {
    45243: ({"PLAYCMD_PREVCITY", "TITLECMD_HIGHSCORES"},
            "the play screen's previous-city cheat and the mode dialog's high-score "
            "button: one number, two screens, each handles only its own"),
}

# Names in the command range that are no commands.
NOT_COMMANDS = {
    "PLOT_UNSOLD_MS", "kServiceSpacing",  # times
    "BARMENUMONEY_METER_SPRITE_ID", "BARMENUJOB_METER_SPRITE_ID", "BARMENU_MONEYMETER_FILL_ID",
    "BARMENU_MONEYMETER_BACK_ID", "BARMENUBUYHOUSE_NUMBER_ID", "BARTAB_HEADER_SPRITE_ID",  # sprites
}

DEFINE = re.compile(r"^\s*#define\s+([A-Za-z_]\w*)\s+\(?(\d+)\)?\s*(?://.*)?$")
ASSIGN = re.compile(r"\b([A-Za-z_]\w*)\s*=\s*(\d+)\s*[,;}]")


def names(path):
    """(name, number, line) of each #define or `name = number` in a file."""
    out = []
    for n, line in enumerate(open(path, errors="replace"), 1):
        if line.lstrip().startswith("//"):
            continue
        m = DEFINE.match(line)
        found = [m.groups()] if m else ASSIGN.findall(line.split("//")[0])
        out.extend((name, int(value), n) for name, value in found)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=ROOT)
    root = ap.parse_args().root
    errors = []
    table = {}  # number -> {name: place}
    for d, _, files in sorted(os.walk(os.path.join(root, "game"))):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(d, f)
            rel = os.path.relpath(path, root)
            header = f.endswith("Commands.h")
            for name, value, n in names(path):
                if header and name.endswith(("_FIRST", "_LAST")):
                    continue  # a range's bounds
                if header:
                    table.setdefault(value, {}).setdefault(name, f"{rel}:{n}")
                elif LOW <= value <= HIGH and name not in NOT_COMMANDS:
                    errors.append(f"{rel}:{n}: {name} = {value}: name command ids in the "
                                  "library's *Commands.h")
    for value in sorted(table):
        named = table[value]
        if len(named) < 2:
            continue
        shared = SHARED.get(value)
        if shared and set(named) == shared[0]:
            continue
        places = ", ".join(f"{k} ({v})" for k, v in sorted(named.items()))
        errors.append(f"{value} has {len(named)} names: {places}")
    for e in errors:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
