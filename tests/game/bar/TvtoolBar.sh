#!/bin/sh
# The bar in tvtool town run and tvtool kel: TvtoolBar.sh TVTOOL BUILT_DATA_FOLDER
. "$(dirname "$0")/../../support/script.sh"
set -u
T="$1"
D=$(cd "$2" && pwd)
W=$t

# Set up as a level reset does (the money menu; the house menu without a
# selected plot does not open, so none shows); commands are answered as the
# play state does, tab commands only in play.
out=$("$T" town run --data "$D" --owns 1 --workers 8 --sick-workers 1 --money 5000 -e \
  "bar; run 16; command 3001; substate 9; command 3000; substate 2; menu 13 defer; run 16;
   command 45229; tutorial 1; print bar")
[ "$out" = "@0 menu 1
@16 cmd 3001 0
@16 menu 2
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
[ "$out" = "@0 bar theme 2 menu 1 tab 1 mouse 0 last 0" ] || fail "restore: $out"
head -c -4 "$W/g.sav" > "$W/cut.sav"
out=$("$T" town run --data "$D" --owns 1 -e "bar; restore $W/cut.sav" 2>&1 || true)
case "$out" in *"restore refused: the record after the game is not taken"*) ;; *) fail "cut: $out" ;; esac

# Verbs that need the bar say so; without the engine and the archive's
# bubble the foreman refuses his test line.
if "$T" town run --owns 1 -e "press 3025" 2>/dev/null; then fail "press without the bar"; fi
out=$("$T" town run --owns 1 -e "talk foreman 100; script on; script off") || fail "talk, script"
[ "$out" = "@0 talk foreman refused" ] || fail "talk without the bar: $out"

# The bar brings the foreman with the talk library: each line he starts is
# logged; he takes no other while he holds one.
out=$("$T" town run --data "$D" --owns 1 -e "bar; talk foreman 1000; run 16; talk foreman 100;
   run 1200; talk foreman 100; run 16" | grep -e talk -e menu)
[ "$out" = "@0 menu 1
@16 talk TestForeman
@16 talk foreman refused
@1232 talk TestForeman" ] || fail "foreman: $out"

# The same bar in tvtool kel's game scene: commands posted there reach it
# after the signs, the foreman's lines and the prints as in the town run.
out=$("$T" kel --data "$D" --frames 6 --step 20 -e "at 0 bar 2
at 40 command 3001
at 60 talk foreman 1000
at 100 print bar
at 100 menu 13 defer
at 100 tutorial 18")
[ "$out" = "1 0 menu 1
3 60 cmd 3001 0
3 60 menu 2
4 80 talk TestForeman
6 100 bar theme 2 menu 2 tab 2 mouse 0 last 3001
  button 3009 at (534,693) GAME_BAR_RES_BUTTONS_WORKERS_WORK1 disabled
  button 3010 at (624,693) GAME_BAR_RES_BUTTONS_WORKERS_WORK2 disabled
  button 3011 at (714,693) GAME_BAR_RES_BUTTONS_WORKERS_WORK3 disabled
  tab 1 at (84,618)
  tab 2 at (245,618)
  tab 3 at (409,618)
  tab 5 at (573,618)
  tab 6 at (0,618)
  counters money 0 workers 0/0 materials 0 farmers 0/0
6 100 tutorial 18 refused
6 120 cmd 45223 13
6 120 menu 0" ] || fail "kel: $out"
out=$("$T" kel --data "$D" -e "at 0 press 3025")
[ "$out" = "1 0 press: no bar (verb bar)" ] || fail "kel without the bar: $out"
if "$T" kel --data "$D" -e "at 0 menu x" 2>/dev/null; then fail "kel menu x"; fi
if "$T" town run --owns 1 -e "bar; tutorial 18" >/dev/null 2>&1; then fail "tutorial 18"; fi
echo ok
