#!/usr/bin/env python3
"""Compiles every source of a build with clang, syntax and warnings only.

check-clang.py BUILD_DIR [--jobs N]: takes the build's compile_commands.json
(any compiler, any launcher), runs each command again with clang or clang++
and -fsyntax-only, and fails when clang warns (the build's -Werror turns
warnings into errors). Much cheaper than a second full build: no code is
generated and nothing is linked. The build's precompiled headers (gcc's) are
made again for clang, once each; a source whose header does not build reads
it whole.
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import tempfile


def clang_command(entry, pchs=None):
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
        # The build's precompiled header is gcc's: clang's own, or read whole.
        if a == "-include" and i + 1 < len(args) and args[i + 1].endswith("cmake_pch.hxx"):
            skip = True
            if pchs and pchs.get(args[i + 1]):
                out += ["-include-pch", pchs[args[i + 1]]]
            continue
        out.append(a)
    out.append("-fsyntax-only")
    return out


def make_pch(entry, folder):
    """clang's precompiled header for a build's cmake_pch.hxx.cxx entry, or None."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    header = next((args[i + 1] for i, a in enumerate(args[:-1])
                   if a == "-include" and args[i + 1].endswith("cmake_pch.hxx")), None)
    if not header:
        return None, None
    # Without gcc's pragma, an error in a header clang compiles as its main file.
    name = os.path.join(folder, "%d.hxx" % len(os.listdir(folder)))
    with open(header) as f, open(name, "w") as out:
        out.writelines(l for l in f if "pragma GCC system_header" not in l)
    cmd = [a for a in clang_command(dict(entry, file=name)) if a != "-fsyntax-only"]
    cmd = [a for a in cmd if a != entry["file"] and a not in ("-x", "c++-header")]
    pch = name[:-4] + ".pch"
    r = subprocess.run(cmd + ["-x", "c++-header", name, "-o", pch], cwd=entry["directory"],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return header, pch if r.returncode == 0 else None


def run(entry, pchs):
    cmd = clang_command(entry, pchs)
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
    folder = tempfile.TemporaryDirectory()
    pchs = dict(make_pch(e, folder.name) for e in entries
                if e["file"].endswith("cmake_pch.hxx.cxx"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        for name, rc, text in pool.map(lambda e: run(e, pchs), todo):
            if text.strip():
                sys.stdout.write(text)
            if rc != 0:
                failed += 1
                print("clang: %s failed" % name)
    print("clang checked %d files, %d failed" % (len(todo), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
