#!/bin/sh
# tvtool game --monkey from one starting point: a short run of seeded random
# input, the screen-mode switch among it, must end with every check after
# every tick holding (a screen up, no level status going back, the money the
# level's books say) and nothing found by the sanitizers. $1 tvtool, $2 the data folder, $3 the goldens,
# $4 the starting point: fresh (a new player at the logo), tutorial2 (in the
# second tutorial level), progressed (a profile that won career level 4, at
# the title), endless (the first endless map), gl (a new player, drawn
# through OpenGL in a window and quitting now and then: each quit starts a
# new life in a new window, and the run goes on to its last tick); $5 the
# seed.
set -e
t=$(mktemp -d)
[ -n "$TV_SOFT" ] && echo "kept $t" || trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2 GOLD=$3/monkey
fail() { echo "FAIL: $*"; exit 1; }
ticks=160 quit=--monkey-noquit
case $4 in
fresh) start="" ;;
tutorial2) start="--play 2:2" ;;
progressed)
    mkdir -p "$t/h/config/TOVARRA5"
    cp "$GOLD/progressed.prefs" "$t/h/config/TOVARRA5/TOVARRA5.prefs"
    start="" ;;
endless) start="--play 5:1:endless" ;;
gl)
    start="--backend gl" ticks=400 quit=
    # The leak checker's tracer can crash at the end of a run with the
    # OpenGL driver's threads; the other starting points check for leaks.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ;;
*) fail "unknown starting point $4" ;;
esac
status=0
# shellcheck disable=SC2086
"$TV" game --data "$DATA" --home "$t/h" --ticks $ticks --monkey "$5" $quit \
    --monkey-log "$t/inputs.txt" $start >"$t/out.txt" 2>&1 || status=$?
[ $status != 3 ] || { echo "no display for OpenGL: skipped"; exit 0; }
[ $status = 0 ] || fail "$4: status $status: $(grep -m 30 -e 'monkey' -e ERROR "$t/out.txt")"
grep -q "^monkey seed $5 ticks $ticks inputs [1-9]" "$t/out.txt" || fail "$4: $(tail -3 "$t/out.txt")"
[ -n "$quit" ] || grep -q "^monkey seed .* lives [2-9]" "$t/out.txt" || fail "$4: no second life: $(tail -3 "$t/out.txt")"
grep -q " command 40009$" "$t/inputs.txt" || fail "$4: seed $5 never switches the screen mode"
echo ok
