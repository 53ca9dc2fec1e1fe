#!/usr/bin/env python3
"""Fails when a command id has two names, or is named or written outside a command table.

Each game library keeps its command ids in one header, game/<folder>/*Commands.h,
as enums (or #defines). A number there has one name, sender and receiver use
it; SHARED lists the numbers two different commands share on purpose. A pair
X_FIRST and X_LAST in a table is a block of numbers that table owns: no other
table puts a number inside it. Outside the tables no name in game/ may stand
for a number of 40000-45999 or of its own library's blocks, nor look like a
command (a name with CMD in it), unless NOT_COMMANDS lists it (picture ids and times that
happen to fall there); and no code writes a command as a bare number: a
number posted, a row of a button table that opens with a number of a block,
or a number added to or taken from a command to reach another.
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
COMMAND_NAME = re.compile(r"CMD")
# A call that posts, with its arguments up to the statement's end.
POST = re.compile(r"\bPost\w*\s*\(([^;]*)")
# A table row that opens with a number.
ROW = re.compile(r"\{\s*(\d{3,})\s*,")
# A command moved by a number: nCommand - 3194, dwId + 200.
OFFSET = re.compile(r"\b\w*(?:Command|Cmd|CMD|dwId|nId)\w*\s*[-+]\s*(\d{3,})\b")
NUMBER = re.compile(r"\b\d{3,}\b")


def code(line):
    """The line without its comment and its strings."""
    line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
    return line.split("//")[0]


def names(path):
    """(name, number, line) of each #define or `name = number` in a file."""
    out = []
    for n, line in enumerate(open(path, errors="replace"), 1):
        if line.lstrip().startswith("//"):
            continue
        m = DEFINE.match(line)
        found = [m.groups()] if m else ASSIGN.findall(code(line))
        out.extend((name, int(value), n) for name, value in found)
    return out


def sources(root):
    for d, _, files in sorted(os.walk(os.path.join(root, "game"))):
        for f in sorted(files):
            if f.endswith((".h", ".cpp")):
                path = os.path.join(d, f)
                yield path, os.path.relpath(path, root), f.endswith("Commands.h")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=ROOT)
    root = ap.parse_args().root
    errors = []
    table = {}  # number -> {name: place}
    bounds = {}  # (header, block) -> {"FIRST": number, "LAST": number}
    listed = []
    for path, rel, header in sources(root):
        for name, value, n in names(path):
            if header:
                m = re.match(r"(\w+)_(FIRST|LAST)$", name)
                if m:
                    bounds.setdefault((rel, m.group(1)), {})[m.group(2)] = value
                    continue  # a range's bounds
                table.setdefault(value, {}).setdefault(name, f"{rel}:{n}")
                listed.append((rel, name, value, n))
    blocks = [(rel, block, b["FIRST"], b["LAST"]) for (rel, block), b in sorted(bounds.items())
              if "FIRST" in b and "LAST" in b]

    def block_of(value, rel=None, folder=None):
        """The block holding value: of another header than rel, or of the
        library in folder; else None."""
        for owner, block, first, last in blocks:
            if not first <= value <= last or owner == rel:
                continue
            if folder is None or folder == os.path.dirname(owner):
                return owner, block
        return None

    for rel, name, value, n in listed:
        owned = block_of(value, rel)
        if owned:
            errors.append(f"{rel}:{n}: {name} = {value} is inside the block {owned[1]} of "
                          f"{owned[0]}")
    for path, rel, header in sources(root):
        if header:
            continue
        folder = "/".join(rel.split("/")[:2])
        for name, value, n in names(path):
            if name in NOT_COMMANDS:
                continue
            if LOW <= value <= HIGH or COMMAND_NAME.search(name) or block_of(value, folder=folder):
                errors.append(f"{rel}:{n}: {name} = {value}: name command ids in the "
                              "library's *Commands.h")
        for n, line in enumerate(open(path, errors="replace"), 1):
            text = code(line)
            bare = [int(v) for m in POST.finditer(text) for v in NUMBER.findall(m.group(1))]
            bare += [int(v) for v in ROW.findall(text) if block_of(int(v), folder=folder)]
            bare += [int(v) for v in OFFSET.findall(text)]
            for value in bare:
                errors.append(f"{rel}:{n}: {value}: a command written as a number; use its "
                              "name from the library's *Commands.h")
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
