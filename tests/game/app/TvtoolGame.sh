#!/bin/sh
# tvtool game on the sample data: the loading picture with its full bar and the
# logo with its ball against the goldens, the log's start-up and shut-down in
# order, skipping the logo to the title, the quit command queued and native, an empty data
# folder. $1 tvtool, $2 the data folder, $3 the goldens' folder.
. "$(dirname "$0")/../../support/script.sh"
. "$(dirname "$0")/../../support/golden.sh"

# 200 ticks: start-up, then the logo.
out=$("$1" game --data "$2" --home "$t/h" --ticks 200 --out "$t/a" --shot p3 --shot 100)
[ "$out" = "ticks 200 state 1 LOGO" ]
tv_golden "$t/a/p0003.png" "$3/game_loading_full.png"
tv_golden "$t/a/tick0100.png" "$3/game_logo_tick100.png"
steps=$(grep -e '^CGameMgr::' -e '^Setting starting state' -e '^Initializing KEL' -e '^Loading global' \
  -e '^Added MAIN' -e '^Terminating the log system' -e '^Saving options' "$t/a/TOVARRA5.log" | tr '\n' '|')
[ "$steps" = "CGameMgr::Init() - Enter|Added MAIN rez file|Initializing KEL with Flags value = 5248|Loading global images...|Loading global sounds...|Loading global animations...|Setting starting state (1)...|CGameMgr::Init() - Exit|CGameMgr::Term() - Enter|Saving options...|Terminating the log system - END|" ]

# The server queue starts right after its log line and ends at shut-down.
grep -A1 '^Initializing network communications' "$t/a/TOVARRA5.log" | grep -qx 'CVekServerPost::Init'
grep -A2 '^Terminating the network communications' "$t/a/TOVARRA5.log" | tr '\n' '|' |
  grep -qx 'Terminating the network communications...|CVekServerPost::Term start|CVekServerPost::Term end|'

# The same run again gives the same pictures.
"$1" game --data "$2" --home "$t/h2" --ticks 100 --out "$t/b" --shot 100 >/dev/null
tv_golden "$t/b/tick0100.png" "$3/game_logo_tick100.png"

# Space skips the logo: the title, then the shut-down with status 0.
"$1" game --data "$2" --home "$t/h" --ticks 50 --out "$t/c" -e "10 key Space" >"$t/c.out" 2>"$t/c.err"
grep -qx 'ticks 50 state 3 TITLE' "$t/c.out"
grep -q '^CGameMgr::Term() - Enter' "$t/c/TOVARRA5.log"

# The quit command through the queue, and as a native command.
"$1" game --data "$2" --home "$t/h" --ticks 50 -e "5 post GAMECMD_QUIT" | grep -q '^ticks [5-9] state '
"$1" game --data "$2" --home "$t/h" --ticks 50 -e "5 command 40002" | grep -q '^ticks [5-6] state '

# Commands and controls by name: post and command take a command table's
# name; click presses the control that posts the command, where the last tick
# showed it (a check box by either of its two). An unknown name is refused
# before the run; a control not on show fails the run.
"$1" game --data "$2" --home "$t/h" --ticks 50 -e "5 post GAMECMD_QUIT" | grep -q '^ticks [5-9] state '
"$1" game --data "$2" --home "$t/h" --ticks 50 -e "5 command GAMECMD_QUIT" | grep -q '^ticks [5-6] state '
out=$("$1" game --data "$2" --home "$t/n" --ticks 75 --trace -e "10 key Space
40 click GAMECMD_OPTIONS
50 click OPTIONSCMD_FULLSCREENON
70 click MSGBOX_OK" | grep -e ' state p' -e ' command 4205[5-9]' -e ' command 42061')
[ "$out" = "41 state push 7 OPTIONS
51 command 42055 0
71 state pop 7 OPTIONS" ]
for line in "post NO_SUCH_CMD" "command NO_SUCH_CMD" "click NO_SUCH_CMD" "post GAMECMD_QUIT+x"; do
  st=0
  "$1" game --data "$2" --home "$t/n" --ticks 20 -e "5 $line" >"$t/n.out" 2>"$t/n.err" || st=$?
  [ "$st" = 1 ] && grep -q '^tvtool game: line 1: ' "$t/n.err" && [ ! -s "$t/n.out" ]
done
st=0
"$1" game --data "$2" --home "$t/n" --ticks 20 -e "5 click MSGBOX_OK" >/dev/null 2>"$t/n.err" || st=$?
[ "$st" = 1 ]
grep -qx 'tvtool game: tick 5: no control MSGBOX_OK on the screen' "$t/n.err"

# tvtool games: runs in turn in one process, each as if alone (the same
# random draws: the fountain's first frame, the bird track after the sign;
# the settings of its own home);
# a run's status is its own.
run22() {
  printf '%s\0' "$t/g$1.out" --data "$2" --home "$t/g$1" --play 2:2 --ticks 36 --out "$t/g$1" \
    --shot 35 --sound-log -e "10 sign end"
  printf '\0'
}
{ run22 1 "$2"; printf '%s\0' "$t/g2.out" --ticks x ''; run22 3 "$2"; } >"$t/runs"
st=0
"$1" games "$t/runs" >"$t/games.out" || st=$?
[ "$st" = 1 ]
[ "$(tr '\n' '|' <"$t/games.out")" = "$t/g1.out status 0|$t/g2.out status 2|$t/g3.out status 0|" ]
grep -qx 'ticks 36 state 4 PLAY' "$t/g3.out"
grep -q 'sound start [A-Z]*BIRDS' "$t/g1.out"
cmp "$t/g1.out" "$t/g3.out"
cmp "$t/g1/tick0035.png" "$t/g3/tick0035.png"
# Runs that name a new player and visit the title leave their settings and
# the title's draws behind: the mode dialog over the title after them, in the
# same process, is the one a process of its own shows.
MODE="10 key Space
30 post GAMECMD_PUSHSTATE 27"
{
  printf '%s\0' "$t/dee.out" --data "$2" --home "$t/dee" --ticks 80 -e "10 key Space
20 click TITLECMD_CHANGEPROFILE
40 click USERLIST_NEW
55 type Dee
60 key Return"
  printf '\0'
  printf '%s\0' "$t/m0.out" --data "$2" --home "$t/m0" --ticks 40 -e "$MODE"
  printf '\0'
  printf '%s\0' "$t/m1.out" --data "$2" --home "$t/m1" --ticks 40 --out "$t/m1" --shot 39 -e "$MODE"
  printf '\0'
} >"$t/runs"
"$1" games "$t/runs" >/dev/null
"$1" game --data "$2" --home "$t/m2" --ticks 40 --out "$t/m2" --shot 39 -e "$MODE" >/dev/null
cmp "$t/m1/tick0039.png" "$t/m2/tick0039.png"

# An empty data folder: the fatal alert, nothing after the archive step, no
# settings written, non-zero status.
mkdir -p "$t/empty"
XDG_CONFIG_HOME="$t/e/config" "$1" prefs set Options MusicVolume 7
before=$(find "$t/e/config" -type f -exec cat {} +)
if "$1" game --data "$t/empty" --home "$t/e" --out "$t/e/out" >/dev/null 2>"$t/e.err"; then exit 1; fi
grep -q "Can't load main data file" "$t/e.err"
if grep -q -e 'Attempting to add' -e '^Setting starting state' "$t/e/out/TOVARRA5.log"; then exit 1; fi
grep -q '^Terminating the log system - END' "$t/e/out/TOVARRA5.log"
[ "$before" = "$(find "$t/e/config" -type f -exec cat {} +)" ]
exit 0
