#!/bin/sh
# tovarra5 under a virtual display of its own, started as ./run.sh does: its
# window on OpenGL shows the logo picture (a grab of the screen), and SIGTERM
# runs the shut-down in order with status 0. Then full screen (the default) on
# another display without a window manager: the window covers the screen,
# the picture fills it at its own proportions (bars above and below on a 5:4
# screen) and takes clicks where they land.
# $1 tovarra5, $2 tvtool, $3 the logo golden.
set -e
if [ -z "${DISPLAY:-}" ]; then
  echo "no display"
  exit 77
fi
for c in Xvfb xdotool xwininfo; do
  command -v "$c" >/dev/null || { echo "no $c"; exit 77; }
done
t=$(mktemp -d)
pid=
xpid=
xpid1=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; kill $xpid $xpid1 2>/dev/null; rm -rf "$t"' EXIT
# No other test's window stands over the grab.
own_display_from=150
. "$(dirname "$0")/../../support/own_display.sh"
xpid1=$own_display_pid
export XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$t/data" XDG_STATE_HOME="$t/state"
unset TV_HEADLESS
"$2" prefs set Internal EnableLogging 1 >/dev/null
log="$t/state/TOVARRA5/TOVARRA5.log"
fail() { echo "FAIL: $*"; cat "$t"/out* 2>/dev/null; exit 1; }
. "$(dirname "$0")/../../support/started.sh"

# The leak checker's own tracer can crash at the end of these runs on two
# cores; leaks of the game in a window are checked by the whole-game road.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$1" >"$t/out" 2>&1 &
pid=$!
wait_started "$log" "$pid" "in a window"
sleep 1
import -window root "$t/grab.png"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
p=$pid
pid=
[ "$status" -eq 0 ] || { echo "status $status"; cat "$t/out"; exit 1; }

# The logo's background left of the middle, clear of its words.
w=$(identify -format '%w' "$t/grab.png")
h=$(identify -format '%h' "$t/grab.png")
convert "$t/grab.png" -crop "1x1+$((w / 8))+$((h * 2 / 3))" +repage "$t/a.png"
convert "$3" -alpha off -crop 1x1+128+500 +repage "$t/b.png"
[ "$(compare -metric AE -fuzz 6% "$t/a.png" "$t/b.png" null: 2>&1)" = "0" ]

steps=$(grep -e '^CGameMgr::' -e '^Setting starting state' -e '^Terminating the log system' "$log" | tr '\n' '|')
[ "$steps" = "CGameMgr::Init() - Enter|Setting starting state (1)...|CGameMgr::Init() - Exit|CGameMgr::Term() - Enter|Terminating the log system - END|" ]

own_display_from=130
. "$(dirname "$0")/../../support/own_display.sh"
xpid=$own_display_pid
rm -rf "$t/config" "$t/data" "$t/state"
"$2" prefs set Internal EnableLogging 1 >/dev/null
"$1" >"$t/out2" 2>&1 &
pid=$!
wait_started "$log" "$pid" "full screen"
wid=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
[ -n "$wid" ] || { echo "no window"; exit 1; }
info=$(xwininfo -id "$wid")
wx=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
wy=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
ww=$(echo "$info" | sed -n 's/.*Width: *//p')
wh=$(echo "$info" | sed -n 's/.*Height: *//p')
# Without a window manager the game makes its window the screen's size.
[ "$wx" = 0 ] && [ "$wy" = 0 ] && [ "$ww" = 1280 ] && [ "$wh" = 1024 ] ||
  { echo "window ${ww}x$wh at $wx,$wy"; exit 1; }
# at X Y: a point of the 1024x768 picture on the screen (scaled 1.25, 32
# rows of bar above it).
at() { echo "$(($1 * 5 / 4)) $((32 + $2 * 5 / 4))"; }
# Past the logos to the title. Grabs are polled, not timed: a busy machine
# draws the title and the player list late.
xdotool mousemove $(at 512 300)
for _ in 1 2 3 4 5 6; do
  xdotool key space
  sleep 1
done
# The picture fills the window's width: its bottom rows are not black, the
# bar under it is.
i=0
while :; do
  import -window root "$t/title.png"
  black=$(convert "$t/title.png" -crop "1280x8+0+982" +repage -fill white +opaque black \
    -format '%[fx:mean]' info:)
  bar=$(convert "$t/title.png" -crop "1280x8+0+1000" +repage -format '%[fx:maxima]' info:)
  [ "$black" != 1 ] || [ "$bar" != 0 ] || break
  i=$((i + 1))
  [ $i -lt 40 ] || fail "black rows at the picture's bottom ($black) or a bar under it that is not black ($bar)"
  sleep 0.5
done
# Once the title stands still, a click on PLAYERS, at its place in the
# picture, opens the player list.
sleep 2
import -window root "$t/title.png"
xdotool mousemove $(at 510 660) click 1
i=0
while :; do
  sleep 0.5
  import -window root "$t/players.png"
  changed=$(compare -metric AE -fuzz 10% "$t/title.png" "$t/players.png" null: 2>&1 || true)
  ! awk -v c="${changed%% *}" 'BEGIN { exit !(c + 0 > 100000) }' || break
  i=$((i + 1))
  [ $i -lt 40 ] || fail "the click opened nothing ($changed)"
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { echo "status $status (full screen)"; cat "$t/out2"; exit 1; }
exit 0
