#!/usr/bin/env python3
"""Fails when a command id has two names, is named inside another's range or block, or is
named or written outside a command table.

Each game library keeps its command ids in one header, game/<folder>/*Commands.h,
as enums (or #defines). A number there has one name, sender and receiver use
it; SHARED lists the numbers two different commands share on purpose. Every
stretch of numbers is declared in a table by its two bounds:
- a range, X_FIRST and X_LAST: numbers reached from its bounds (a model's
  button is X_FIRST + m). No table names a number inside it but by its bounds
  (a member is written from them: X_FIRST + 2), and no two ranges overlap;
- a block, X_BLOCK_FIRST and X_BLOCK_LAST: numbers one table owns. No other
  table names a number or puts a range inside it, and no two blocks of two
  tables overlap.
A bound without its other half is an error. Outside the tables no name in
game/ may stand for a number of 40000-45999 or of its own library's blocks, nor
look like a command (a name with CMD in it), unless NOT_COMMANDS lists it
(picture ids and times that happen to fall there); and no code writes a
command as a bare number: a number posted, a row of a button table that opens
with a number of a block, or a number added to or taken from a command to
reach another.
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
    bounds = {}  # (header, extent, is block) -> {"FIRST": (number, line), "LAST": ...}
    listed = []
    for path, rel, header in sources(root):
        for name, value, n in names(path):
            if header:
                m = re.match(r"(\w+?)_(BLOCK_)?(FIRST|LAST)$", name)
                if m:
                    key = (rel, m.group(1), bool(m.group(2)))
                    bounds.setdefault(key, {})[m.group(3)] = (value, n)
                    continue  # a bound, no command of its own
                table.setdefault(value, {}).setdefault(name, f"{rel}:{n}")
                listed.append((rel, name, value, n))
    extents = []  # (header, name, is block, first, last, line)
    for (rel, name, block), b in sorted(bounds.items()):
        kind = "block" if block else "range"
        if "FIRST" not in b or "LAST" not in b:
            half = "LAST" if "FIRST" in b else "FIRST"
            line = (b.get("FIRST") or b.get("LAST"))[1]
            errors.append(f"{rel}:{line}: the {kind} {name} has no {half} bound")
            continue
        (first, line), (last, _) = b["FIRST"], b["LAST"]
        if first > last:
            errors.append(f"{rel}:{line}: the {kind} {name} ends before it begins")
            continue
        extents.append((rel, name, block, first, last, line))
    blocks = [(rel, name, first, last) for rel, name, block, first, last, _ in extents if block]
    ranges = [(rel, name, first, last) for rel, name, block, first, last, _ in extents if not block]

    def block_of(value, rel=None, folder=None):
        """The block holding value: of another header than rel, or of the
        library in folder; else None."""
        for owner, block, first, last in blocks:
            if not first <= value <= last or owner == rel:
                continue
            if folder is None or folder == os.path.dirname(owner):
                return owner, block
        return None

    def range_of(value):
        for owner, name, first, last in ranges:
            if first <= value <= last:
                return owner, name
        return None

    for rel, name, value, n in listed:
        inside = range_of(value)
        if inside:
            errors.append(f"{rel}:{n}: {name} = {value} is inside the range {inside[1]} of "
                          f"{inside[0]}: write its members from the range's bounds")
            continue
        owned = block_of(value, rel)
        if owned:
            errors.append(f"{rel}:{n}: {name} = {value} is inside the block {owned[1]} of "
                          f"{owned[0]}")
    # Two ranges never overlap, nor two tables' blocks, nor a range and
    # another table's block.
    for i, (rel, name, block, first, last, line) in enumerate(extents):
        for orel, oname, oblock, ofirst, olast, _ in extents[i + 1:]:
            if first > olast or ofirst > last or ((block or oblock) and rel == orel):
                continue
            errors.append(f"{rel}:{line}: the {'block' if block else 'range'} {name} "
                          f"({first}-{last}) overlaps the {'block' if oblock else 'range'} "
                          f"{oname} of {orel} ({ofirst}-{olast})")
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
