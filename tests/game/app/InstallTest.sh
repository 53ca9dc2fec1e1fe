#!/bin/sh
# `cmake --install` into a temporary prefix makes a complete program: the
# game, its data under share/tovarra5, the desktop entry (naming the
# installed program) and its icon. The installed game, started headless from
# another folder without --data, finds its data, loads none of the build's
# libraries, ends its start-up in the first screen and keeps running.
# $1 cmake, $2 the build folder, $3 tvtool.
set -e
t=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$t"' EXIT
p="$t/prefix"
"$1" --install "$2" --prefix "$p" >"$t/install.out" || { cat "$t/install.out"; exit 1; }
for f in bin/tovarra5 share/tovarra5/TOVARRA5.rez share/tovarra5/startup.vkf \
  share/applications/tovarra5.desktop share/icons/hicolor/scalable/apps/tovarra5.svg; do
  [ -s "$p/$f" ] || { echo "not installed: $f"; exit 1; }
done
entry="$p/share/applications/tovarra5.desktop"
grep -qx "Exec=\"$p/bin/tovarra5\"" "$entry" || { echo "the entry's Exec:"; grep Exec "$entry"; exit 1; }
grep -qx 'Icon=tovarra5' "$entry"
desktop-file-validate "$entry"

export XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$t/data" XDG_STATE_HOME="$t/state"
export TV_HEADLESS=1
# A build with shared libraries installs them beside the program's data.
[ -d "$p/lib/tovarra5" ] && export LD_LIBRARY_PATH="$p/lib/tovarra5"
if ldd "$p/bin/tovarra5" | grep -q "$2"; then
  echo "the installed game loads libraries from the build:"
  ldd "$p/bin/tovarra5" | grep "$2"
  exit 1
fi
unset TOVARRA5_DATA TV_RESOURCE_DIR
"$3" prefs set Internal EnableLogging 1 >/dev/null
log="$t/state/TOVARRA5/TOVARRA5.log"
fail() { echo "FAIL: $*"; cat "$t/out" "$log" 2>/dev/null; exit 1; }
. "$(dirname "$0")/../../support/started.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cd "$t"
"$p/bin/tovarra5" >"$t/out" 2>&1 &
pid=$!
wait_started "$log" "$pid" "installed"
grep -qx 'Added MAIN rez file' "$log"
sleep 10
kill -0 "$pid" 2>/dev/null || { echo "ended on its own"; cat "$t/out"; exit 1; }
exit 0
