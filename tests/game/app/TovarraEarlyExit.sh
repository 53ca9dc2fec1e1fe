#!/bin/sh
# tovarra5's early exits end the game's objects in order: a usage error gives
# status 2, a start-up that cannot go on gives 1, and none of them leaves a
# sanitizer report (a static object ending after the engine it uses, for
# one). $1 tovarra5, $2 the data folder.
set -e
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$t/data" XDG_STATE_HOME="$t/state"
export TV_HEADLESS=1
mkdir -p "$t/empty" "$t/junk"
head -c 4096 /dev/urandom >"$t/junk/TOVARRA5.rez"
cp "$2/startup.vkf" "$t/junk/" 2>/dev/null || true

run() {
  want=$1
  shift
  status=0
  "$@" >"$t/out" 2>&1 </dev/null || status=$?
  if [ "$status" != "$want" ]; then
    echo "FAIL: $* gave status $status, not $want"
    cat "$t/out"
    exit 1
  fi
  if grep -q -e 'runtime error' -e 'Sanitizer' "$t/out"; then
    echo "FAIL: $* left a sanitizer report"
    cat "$t/out"
    exit 1
  fi
}

run 2 "$1" --bogus
run 2 "$1" --data
run 2 "$1" --data "$2" extra
run 1 "$1" --data /nonexistent
run 1 "$1" --data "$t/empty"
run 1 "$1" --data "$t/junk"
exit 0
