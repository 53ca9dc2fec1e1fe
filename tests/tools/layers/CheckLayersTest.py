#!/usr/bin/env python3
"""tools/check-layers.py on small trees: what it must refuse and pass."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "..", "tools", "check-layers.py")

# (tree under data/, exit code, a line the errors must hold or None)
CASES = [
    # The linker never sees an inline reader of a higher library's global.
    ("header-reads-global", 1,
     "cpp/Timer.h: names g_dwDelta, defined in tv_town, outside what tv_cpp depends on"),
    # The caller passes the value in; a comment or text naming it is no read.
    ("global-passed-in", 0, None),
]

failed = 0
for tree, code, line in CASES:
    root = os.path.join(HERE, "data", tree)
    run = subprocess.run([sys.executable, CHECK, "--root", root, os.path.join(root, "tv_libraries.txt")],
                         capture_output=True, text=True)
    errors = run.stderr.splitlines()
    if run.returncode != code or (line is not None and errors != [line]) or (line is None and errors):
        print(f"FAIL: {tree}: exit {run.returncode}, errors {errors}")
        failed += 1
sys.exit(1 if failed else 0)
