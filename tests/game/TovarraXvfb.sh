#!/bin/sh
# tovarra5 under the virtual display, started as ./run.sh does: its window on
# OpenGL shows the logo picture (a grab of the screen), and SIGTERM runs the
# shut-down in order with status 0. $1 tovarra5, $2 tvtool, $3 the logo golden.
set -e
if [ -z "${DISPLAY:-}" ]; then
  echo "no display"
  exit 77
fi
t=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$t"' EXIT
export XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$t/data" XDG_STATE_HOME="$t/state"
unset TV_HEADLESS
"$2" prefs set Internal EnableLogging 1 >/dev/null
log="$t/state/TOVARRA5/TOVARRA5.log"

"$1" >"$t/out" 2>&1 &
pid=$!
i=0
until grep -q '^CGameMgr::Init() - Exit' "$log" 2>/dev/null; do
  i=$((i + 1))
  [ $i -lt 1200 ] || { echo "no start-up"; cat "$t/out"; exit 1; }
  sleep 0.1
done
sleep 1
import -window root "$t/grab.png"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
p=$pid
pid=
[ "$status" -eq 0 ] || { echo "status $status"; cat "$t/out"; exit 1; }

# The logo's background at the middle of the screen.
w=$(identify -format '%w' "$t/grab.png")
h=$(identify -format '%h' "$t/grab.png")
convert "$t/grab.png" -crop "1x1+$((w / 2))+$((h * 2 / 3))" +repage "$t/a.png"
convert "$3" -alpha off -crop 1x1+512+500 +repage "$t/b.png"
[ "$(compare -metric AE -fuzz 6% "$t/a.png" "$t/b.png" null: 2>&1)" = "0" ]

steps=$(grep -e '^CGameMgr::' -e '^Setting starting state' -e '^Terminating the log system' "$log" | tr '\n' '|')
[ "$steps" = "CGameMgr::Init() - Enter|Setting starting state (1)...|CGameMgr::Init() - Exit|CGameMgr::Term() - Enter|Terminating the log system - END|" ]
exit 0
