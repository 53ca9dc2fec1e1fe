#!/bin/sh
# tvtool vkf dump and get on the test files: TvtoolVkf.sh TVTOOL
set -eu
T="$1"
cd "$(dirname "$0")/data"
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$T" vkf dump a.vkf)
[ "$out" = "CVekInfo::DumpToLog start
  type = BUILD
    ---
      name = SKIP_LOGO_1 val = 1
      name = NAME val = from a
CVekInfo::DumpToLog end" ] || fail "dump: $out"

out=$("$T" vkf dump meta.vkf --section beta)
[ "$out" = "CVekInfo::DumpToLog start
  type = t
    ---
      name = v val = 2
CVekInfo::DumpToLog end" ] || fail "dump section: $out"

[ "$("$T" vkf get a.vkf build name)" = "from a" ] || fail "get"
[ "$("$T" vkf get meta.vkf t v --section ALPHA)" = "1" ] || fail "get section"
[ "$("$T" vkf get b.vkf build ONLY_B yes SKIP_LOGO_1)" = "0" ] || fail "get by key"
if "$T" vkf get a.vkf build MISSING 2>/dev/null; then fail "missing value"; fi
if "$T" vkf get a.vkf build SKIP_LOGO_1 2 NAME 2>/dev/null; then fail "missing record"; fi
if "$T" vkf dump missing.vkf 2>/dev/null; then fail "missing file"; fi
echo ok
