#!/usr/bin/env python3
"""Compiles every source of a build with clang, syntax and warnings only.

check-clang.py BUILD_DIR [--jobs N]: takes the build's compile_commands.json
(any compiler, any launcher), runs each command again with clang or clang++
and -fsyntax-only, and fails when clang warns (the build's -Werror turns
warnings into errors). Much cheaper than a second full build: no code is
generated and nothing is linked.
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def clang_command(entry):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    # Drop a launcher (ccache) and the compiler itself.
    while args and os.path.basename(args[0]) in ("ccache", "sccache", "distcc"):
        args = args[1:]
    is_c = entry["file"].endswith(".c")
    out = ["clang" if is_c else "clang++"]
    skip = False
    for i, a in enumerate(args[1:], 1):
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-MD", "-MMD", "-c", "-Winvalid-pch"):
            continue
        # The build's precompiled header is gcc's: each source is read whole.
        if a == "-include" and i + 1 < len(args) and args[i + 1].endswith("cmake_pch.hxx"):
            skip = True
            continue
        out.append(a)
    out.append("-fsyntax-only")
    return out


def run(entry):
    cmd = clang_command(entry)
    r = subprocess.run(cmd, cwd=entry["directory"], stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, text=True)
    return entry["file"], r.returncode, r.stdout


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--jobs", type=int, default=os.cpu_count())
    a = p.parse_args()
    with open(os.path.join(a.build, "compile_commands.json")) as f:
        entries = json.load(f)
    # One check per source file (an object library's file may be listed twice).
    seen, todo = set(), []
    for e in entries:
        key = os.path.join(e["directory"], e["file"])
        if key not in seen and not e["file"].endswith((".S", "cmake_pch.hxx.cxx")):
            seen.add(key)
            todo.append(e)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        for name, rc, text in pool.map(run, todo):
            if text.strip():
                sys.stdout.write(text)
            if rc != 0:
                failed += 1
                print("clang: %s failed" % name)
    print("clang checked %d files, %d failed" % (len(todo), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
