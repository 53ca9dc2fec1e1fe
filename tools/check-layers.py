#!/usr/bin/env python3
"""Fails when a library's includes do not match its declared dependencies.

Usage: check-layers.py [--root TREE] [BUILD/tv_libraries.txt]  (default build/test)
The list is written by CMake (tv_check_structure): each library of the code
(tv_library, or add_library and the TV_LIBRARIES property), its folder, its
sources, its direct dependencies and the link-only ones (LINK) among them.
A library's layer comes from LAYERS below: its target name, else the longest
matching folder prefix. For each source file of a library:
  - a project header must belong to the library itself or to a library named
    in its DEPS, of the same or a lower layer (never a folder that holds no
    library: tools, tests);
  - a third-party header must come from a package named in its DEPS;
  - system headers (POSIX, SDL, OpenGL, ...) only in the platform layer.
Each DEPS entry must be included by the library (LINK entries need not be),
and the dependencies form no cycle. An include of a higher layer's header not
yet behind an interface would be listed in UPWARD. A new folder root, or a
library that sits in another layer than its folder's, gets an entry in LAYERS.
Calls are checked by the linker: a shared library links with --no-undefined
(the test build), so a call into a library outside its DEPS, a higher one,
fails its link. The linker never sees a header's inline code, so a header
may name no global (g_...) defined in a library outside its own library's
DEPS closure.
"""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))

# Lowest first. Target names, or folder prefixes (the longest match wins).
LAYERS = [
    ("platform", ["platform/"]),
    ("look-alike", ["MacUtils/"]),
    ("device", ["kel32/libs/"]),
    ("engine", ["lib/", "cpp/", "kel32/", "kel32/libs/ThingMgr/"]),
    ("levels", ["game/levels/"]),
    ("town", ["game/town/"]),
    ("game core", ["game/core/"]),
    ("presentation", ["game/presentation/"]),
    ("goals", ["game/goals/"]),
    ("bar", ["game/bar/"]),
    ("talk", ["game/talk/"]),
    ("play", ["game/play/"]),
    ("network and scores", ["game/net/"]),
    ("front end", ["game/front/"]),
    ("app", ["game/app/"]),
]

# Includes of a higher layer's header not yet behind a narrow interface, as
# (source, header); none is left. An entry the code no longer has is an error.
UPWARD = set()

# Third-party headers (by prefix) and the imported target a library names for them.
PACKAGES = [
    ("SDL", "PkgConfig::SDL2"),
    ("png.h", "PkgConfig::PNG"),
    ("zlib.h", "PkgConfig::ZLIB"),
    ("jpeglib.h", "JPEG::JPEG"),
    ("jerror.h", "JPEG::JPEG"),
    ("openjpeg.h", "PkgConfig::OPENJPEG"),
    ("ft2build.h", "PkgConfig::FREETYPE"),
    ("freetype/", "PkgConfig::FREETYPE"),
    ("FTGL/", "PkgConfig::FTGL"),
    ("ogg/", "PkgConfig::OGG"),
    ("vorbis/", "PkgConfig::VORBIS"),
    ("samplerate.h", "PkgConfig::SAMPLERATE"),
    ("curl/", "PkgConfig::CURL"),
    ("pixman.h", "PkgConfig::PIXMAN"),
]

# The C++ standard library (and the C library through it) and the compiler's
# own intrinsics: allowed everywhere. Anything else is a system header.
STANDARD = set("""
algorithm any array atomic bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt complex condition_variable csetjmp csignal cstdarg
cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution
filesystem forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
istream iterator limits list locale map memory memory_resource mutex new numeric optional
ostream queue random ratio regex scoped_allocator set shared_mutex sstream stack stdexcept
streambuf string string_view system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector
""".split())
INTRINSICS = re.compile(r"^[a-z0-9]*intrin\.h$")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# A global's definition at file scope (not extern, not static) and a global's
# name anywhere.
GLOBAL_DEF = re.compile(r'^(?!extern\b|static\b|return\b|typedef\b|using\b)[A-Za-z_][\w:<>,*& ]*?[\s*&]'
                        r'(g_\w+)\s*(?:=|;|\[|\{)', re.M)
GLOBAL_USE = re.compile(r'\bg_\w+\b')
COMMENTS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)
# Link items that are no dependency of their own.
IGNORED = {"Threads::Threads"}


def layer_of(target, folder):
    best, rank = None, None
    for i, (_, keys) in enumerate(LAYERS):
        for k in keys:
            if k == target:
                return i
            if (folder + "/").startswith(k) and (best is None or len(k) > len(best)):
                best, rank = k, i
    return rank


class Library:
    def __init__(self, line):
        fields = (line.rstrip("\n").split("\t") + ["", "", "", ""])[:5]
        self.target, self.folder = fields[0], fields[1]
        self.sources = [f for f in fields[2].split(";") if f]
        self.link_only = set(f for f in fields[4].split(";") if f)
        self.deps = [d for d in fields[3].split(";") if d and d not in IGNORED]
        self.rank = layer_of(self.target, self.folder)


def read_libraries(path):
    with open(path) as f:
        return {lib.target: lib for lib in map(Library, f) if lib.target}


def find_cycle(graph):
    state = {}

    def visit(n, stack):
        state[n] = 1
        stack.append(n)
        for m in sorted(graph.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                c = visit(m, stack)
                if c:
                    return c
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(graph):
        if n not in state:
            c = visit(n, [])
            if c:
                return c
    return None


def closure(libs, target):
    seen, todo = set(), [target]
    while todo:
        t = todo.pop()
        if t in seen:
            continue
        seen.add(t)
        todo.extend(libs[t].deps if t in libs else ())
    return seen


def global_reach_errors(libs):
    """Globals a header names from a library its own does not depend on."""
    texts = {}
    for lib in libs.values():
        for src in lib.sources:
            if src.endswith((".h", ".hpp", ".c", ".cpp")):
                raw = open(os.path.join(ROOT, src), errors="replace").read()
                texts[src] = (lib, COMMENTS.sub("", raw))
    defined = {}
    for src, (lib, text) in texts.items():
        if src.endswith((".c", ".cpp")):
            for name in GLOBAL_DEF.findall(text):
                defined.setdefault(name, set()).add(lib.target)
    errors = []
    reach = {}
    for src, (lib, text) in sorted(texts.items()):
        if not src.endswith((".h", ".hpp")):
            continue
        if lib.target not in reach:
            reach[lib.target] = closure(libs, lib.target)
        for name in sorted(set(GLOBAL_USE.findall(text))):
            owners = defined.get(name)
            if owners and not owners & reach[lib.target]:
                errors.append(f"{src}: names {name}, defined in {', '.join(sorted(owners))}, "
                              f"outside what {lib.target} depends on")
    return errors


def main():
    global ROOT
    args = sys.argv[1:]
    if args[:1] == ["--root"] and len(args) > 1:
        ROOT = os.path.abspath(args[1])
        args = args[2:]
    manifest = args[0] if args else os.path.join(ROOT, "build/test/tv_libraries.txt")
    if not os.path.isfile(manifest):
        print(f"{manifest}: no such list; configure the build first", file=sys.stderr)
        return 2
    libs = read_libraries(manifest)
    owner = {src: lib for lib in libs.values() for src in lib.sources}
    errors = []
    upward_seen = set()
    for lib in sorted(libs.values(), key=lambda l: (l.folder, l.target)):
        if lib.rank is None:
            errors.append(f"{lib.folder}: {lib.target} is in no layer; add it to LAYERS in {__file__}")
            continue
        layer = LAYERS[lib.rank][0]
        used = set()
        for src in lib.sources:
            if not src.endswith((".h", ".hpp", ".c", ".cpp")):
                continue
            text = open(os.path.join(ROOT, src), errors="replace").read()
            for kind, name in INCLUDE.findall(text):
                where = f"{src}: #include {kind}{name}{'>' if kind == '<' else chr(34)}"
                if kind == '"':
                    local = os.path.normpath(os.path.join(os.path.dirname(src), name))
                    path = local if os.path.isfile(os.path.join(ROOT, local)) else os.path.normpath(name)
                    if not os.path.isfile(os.path.join(ROOT, path)):
                        errors.append(f"{where}: no such project header")
                        continue
                    other = owner.get(path)
                    if other is None:
                        errors.append(f"{where}: the header belongs to no library")
                        continue
                    if other is lib:
                        continue
                    used.add(other.target)
                    if (src, path) in UPWARD:
                        upward_seen.add((src, path))
                        continue
                    if other.rank is not None and other.rank > lib.rank:
                        errors.append(f"{where}: {layer} library {lib.target} includes the higher "
                                      f"{LAYERS[other.rank][0]} library {other.target}")
                    elif other.target not in lib.deps or other.target in lib.link_only:
                        errors.append(f"{where}: {other.target} is not in the DEPS of {lib.target}")
                    continue
                package = next((p for prefix, p in PACKAGES if name.startswith(prefix)), None)
                if package:
                    used.add(package)
                    if package not in lib.deps:
                        errors.append(f"{where}: {package} is not in the DEPS of {lib.target}")
                elif name not in STANDARD and not INTRINSICS.match(name) and lib.rank != 0:
                    errors.append(f"{where}: system headers only in the {LAYERS[0][0]} layer")
        for d in lib.deps:
            other = libs.get(d)
            if d not in used and d not in lib.link_only:
                errors.append(f"{lib.folder}: {lib.target} names {d} in DEPS but includes nothing of it")
            elif other and other.rank is not None and other.rank > lib.rank:
                errors.append(f"{lib.folder}: {lib.target} depends on {d} of a higher layer")
    for src, header in sorted(UPWARD - upward_seen):
        errors.append(f"{src}: no longer includes {header}; remove it from UPWARD in {__file__}")
    errors.extend(global_reach_errors(libs))
    cycle = find_cycle({t: [d for d in l.deps if d in libs] for t, l in libs.items()})
    if cycle:
        errors.append("cycle between libraries: " + " -> ".join(cycle))
    for e in errors:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
