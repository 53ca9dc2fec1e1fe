#!/bin/sh
# The bar in tvtool town run: TvtoolBar.sh TVTOOL BUILT_DATA_FOLDER
set -eu
T="$1"
D=$(cd "$2" && pwd)
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Set up as a level reset does (no menu class is built yet, so none shows);
# commands are answered as the play state does, tab commands only in play.
out=$("$T" town run --data "$D" --owns 1 --workers 8 --sick-workers 1 --money 5000 -e \
  "bar; run 16; command 3001; substate 9; command 3000; substate 2; menu 13 defer; run 16;
   command 45229; tutorial 1; print bar")
[ "$out" = "@0 menu 0
@16 cmd 3001 0
@16 menu 0
@16 cmd 3000 0
@32 cmd 45223 13
@32 menu 0
@32 cmd 45229 0
@32 bar theme 2 menu 0 tab 6 mouse 0 last 3001
  tab 1 at (84,618)
  tab 2 at (245,618)
  tab 3 at (409,618)
  tab 5 at (573,618)
  tab 6 at (0,618)
  counters money 5000 workers 8/7 materials 0 farmers 0/0" ] || fail "bar: $out"

# save and restore carry the bar's record; a damaged one is refused whole.
"$T" town run --data "$D" --owns 1 -e "bar 2; save $W/g.sav" > /dev/null
out=$("$T" town run --data "$D" --owns 1 -e "bar; restore $W/g.sav; print bar" | sed -n 3p)
[ "$out" = "@0 bar theme 2 menu 0 tab 6 mouse 0 last 0" ] || fail "restore: $out"
head -c -4 "$W/g.sav" > "$W/cut.sav"
out=$("$T" town run --data "$D" --owns 1 -e "bar; restore $W/cut.sav" 2>&1 || true)
case "$out" in *"restore refused: the record after the game is not taken"*) ;; *) fail "cut: $out" ;; esac

# Verbs that need the bar say so; the foreman and the script are the stand-in's.
if "$T" town run --owns 1 -e "press 3025" 2>/dev/null; then fail "press without the bar"; fi
"$T" town run --owns 1 -e "talk foreman 100; script on; script off" > /dev/null || fail "talk, script"
if "$T" town run --owns 1 -e "bar; tutorial 18" >/dev/null 2>&1; then fail "tutorial 18"; fi
echo ok
