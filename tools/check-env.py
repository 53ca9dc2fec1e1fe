#!/usr/bin/env python3
"""Fails when the code reads an environment variable ARCHITECTURE.md does not name.

Every read (getenv, secure_getenv, SDL_getenv) in the code and in tvtool must
name its variable as a string literal, and ARCHITECTURE.md must name that
variable in backticks.
"""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
CODE = ["platform", "MacUtils", "lib", "kel32", "cpp", "game", "tools"]
READ = re.compile(r"\b(?:secure_getenv|SDL_getenv|getenv)\s*\(\s*([^)]*)\)")
LITERAL = re.compile(r'^"([A-Za-z_][A-Za-z0-9_]*)"$')


def main():
    doc = open(os.path.join(ROOT, "ARCHITECTURE.md")).read()
    named = set(re.findall(r"`([A-Za-z_][A-Za-z0-9_]*)`", doc))
    errors = []
    for root in CODE:
        for d, _, files in os.walk(os.path.join(ROOT, root)):
            for f in sorted(files):
                if not f.endswith((".h", ".hpp", ".c", ".cpp")):
                    continue
                path = os.path.join(d, f)
                rel = os.path.relpath(path, ROOT)
                for n, line in enumerate(open(path, errors="replace"), 1):
                    if line.lstrip().startswith("//"):
                        continue
                    for arg in READ.findall(line):
                        m = LITERAL.match(arg.strip())
                        if not m:
                            errors.append(f"{rel}:{n}: read environment variables by a literal name")
                        elif m.group(1) not in named:
                            errors.append(f"{rel}:{n}: {m.group(1)} is not named in ARCHITECTURE.md")
    for e in errors:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
