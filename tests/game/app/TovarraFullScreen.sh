#!/bin/sh
# tovarra5 in a window on a display of its own, no window manager: the
# options' "Full screen" ticked and OK, then unticked and OK, twice at the
# title, first with a fresh profile (the pictures re-created after each
# switch) and then with a player's who won career level 4 (the pictures
# kept, quick switch): after each switch the window has the new mode's
# size, and the game ends by SIGTERM with status 0. Beside them, headless,
# with both: the switch both ways in a level and over its in-game menu.
# $1 tovarra5, $2 tvtool, $3 the player's settings.
# TV_SHOTS=DIR keeps a grab of the screen after each switch.
set -e
for c in Xvfb xdotool xwininfo; do
  command -v "$c" >/dev/null || { echo "no $c"; exit 77; }
done
t=$(mktemp -d)
pid=
xpid=
lpid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; [ -n "$lpid" ] && kill "$lpid" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$t"' EXIT
own_display_from=171
. "$(dirname "$0")/../../support/own_display.sh"
xpid=$own_display_pid
export XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$t/data" XDG_STATE_HOME="$t/state"
unset TV_HEADLESS
# The leak checker's tracer can crash at the end of runs in a window; leaks
# are checked by the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "FAIL: $*"; [ -n "$pid" ] && tail -n 40 "$t/out"; exit 1; }
log="$t/state/TOVARRA5/TOVARRA5.log"
. "$(dirname "$0")/../../support/started.sh"

# geometry: "X Y W H" of the game's window.
geometry() {
  info=$(xwininfo -id "$wid")
  echo "$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p') \
$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p') \
$(echo "$info" | sed -n 's/.*Width: *//p') $(echo "$info" | sed -n 's/.*Height: *//p')"
}
# click X Y: a point of the 1024x768 picture, wherever the window shows it.
click() {
  set -- "$1" "$2" $(geometry)
  xy=$(awk -v x="$1" -v y="$2" -v wx="$3" -v wy="$4" -v ww="$5" -v wh="$6" 'BEGIN {
    s = ww / 1024; if (wh / 768 < s) s = wh / 768
    printf "%d %d", wx + (ww - 1024 * s) / 2 + x * s, wy + (wh - 768 * s) / 2 + y * s }')
  xdotool mousemove $xy click 1
  sleep 1
}
# mode full|window: waits until the window covers the screen, or not.
mode() {
  i=0
  while :; do
    kill -0 "$pid" 2>/dev/null || fail "the game ended (switch to $1)"
    g=$(geometry)
    now=window
    [ "$g" != "0 0 1280 1024" ] || now=full
    [ "$now" != "$1" ] || break
    i=$((i + 1))
    [ $i -lt 100 ] || fail "no $1 window ($g)"
    sleep 0.2
  done
}
# switch full|window WHERE: the box ticked or unticked in the options, then
# OK. TV_SHOTS=DIR keeps a grab of the screen after each switch there.
shot=0
switch() {
  xdotool key ctrl+o
  sleep 1
  click 462 206
  xdotool key Return
  mode "$1"
  sleep 1
  shot=$((shot + 1))
  [ -z "${TV_SHOTS:-}" ] || import -window root "$TV_SHOTS/$(printf %02d $shot)-$2-$1.png"
}
# both WHERE: full screen and back.
both() {
  switch full "$1"
  switch window "$1"
  echo "$1: switched"
}

# play NAME [SETTINGS]: the title in a window.
play() {
  rm -rf "$t/config" "$t/data" "$t/state"
  mkdir -p "$t/config/TOVARRA5"
  [ -z "$2" ] || cp "$2" "$t/config/TOVARRA5/TOVARRA5.prefs"
  "$TV" prefs set Internal EnableLogging 1 >/dev/null
  "$TV" prefs set Display FullScreen 0 >/dev/null
  "$GAME" >"$t/out" 2>&1 &
  pid=$!
  wait_started "$log" "$pid" "$1"
  wid=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$wid" ] || fail "$1: no window"
  mode window
  xdotool mousemove $(geometry | awk '{ print $1 + $3 / 2, $2 + $4 / 2 }')
  for _ in 1 2 3 4 5; do
    xdotool key space
    sleep 0.7
  done
  both "$1-title"
  both "$1-title"
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || { cat "$t/out"; fail "$1: status $status"; }
  ! grep -q 'ERROR: AddressSanitizer' "$t/out" || { cat "$t/out"; fail "$1: sanitizer"; }
}
# levels NAME [SETTINGS]: headless, the switch in a level and over the
# in-game menu there, both ways twice each.
levels() {
  mkdir -p "$t/$1/config/TOVARRA5"
  [ -z "$2" ] || cp "$2" "$t/$1/config/TOVARRA5/TOVARRA5.prefs"
  out=$("$TV" game --data "$(dirname "$GAME")/data" --home "$t/$1" --play 2:4 --ticks 200 --trace \
    -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
$(for k in 40 60 80 100; do echo "$k post 40009"; done)
120 post PLAYCMD_MENU
$(for k in 140 150 160 170; do echo "$k post 40009"; done)") || fail "$1 in a level: status $?"
  [ "$(echo "$out" | grep -c 'command 40009 ')" = 8 ] || fail "$1 in a level: the switches"
  echo "$1-level: switched"
}
GAME=$1 TV=$2
# The headless runs need no display: they go on while the window plays.
(
  unset DISPLAY
  export TV_HEADLESS=1
  levels fresh-h
  levels player-h "$3"
) >"$t/levels" 2>&1 &
lpid=$!
play fresh
play player "$3"
status=0
wait "$lpid" || status=$?
lpid=
cat "$t/levels"
[ "$status" -eq 0 ] || exit 1
exit 0
