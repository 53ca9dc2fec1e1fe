#!/bin/sh
# SIGTERM, SIGINT and SIGHUP at several moments of tovarra5's start-up,
# headless and (with a display) in a window, and the window destroyed by
# another client: each is the quit request. The start-up ends whole, then
# the shut-down runs once, the settings are stored and the game exits with
# status 0 within seconds; it never hangs in its event loop nor dies without
# its shut-down. A settings folder locked by another process: the wait is
# said, and SIGTERM ends it.
# The X server cutting the game's connection (another client kills it) is a
# quit too, with no further word to the display.
# $1 tovarra5, $2 tvtool.
set -e
t=$(mktemp -d)
pid=
holder=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; [ -n "$holder" ] && kill "$holder"
chmod -R u+w "$t"; rm -rf "$t"' EXIT
# The leak checker's own tracer can crash at the end of these runs on two
# cores; leaks of the game are checked by the whole-game road.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=dummy

fail() {
  echo "FAIL: $*"
  [ -f "$t/out" ] && head -c 20000 "$t/out"
  [ -f "$log" ] && tail -n 5 "$log"
  exit 1
}

. "$(dirname "$0")/../../support/started.sh"

# wait_gone SECONDS MESSAGE: waits until the game has ended, failing with
# the message after that many seconds.
wait_gone() {
  i=0
  while kill -0 "$pid" 2>/dev/null; do
    i=$((i + 1))
    [ $i -lt $(($1 * 20)) ] || fail "$2"
    sleep 0.05
  done
}

# quit MODE SIGNAL LINE [REASON]: starts the game, sends the signal (DESTROY:
# destroys the window; CUT: has the X server cut the game's connection) once
# the log has the line (no line: once the window can be found), and checks
# the end. With REASON the window may be lost while it opens: the game may
# then end with status 1 instead, saying the reason and showing no alert.
# Never does Xlib end the game.
quit() {
  if [ "$1" = headless ]; then export TV_HEADLESS=1; fi
  rm -rf "$t/config" "$t/data" "$t/state"
  export XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$t/data" XDG_STATE_HOME="$t/state"
  "$tv" prefs set Internal EnableLogging 1 >/dev/null
  log="$t/state/TOVARRA5/TOVARRA5.log"
  what="$1, SIG$2 after \"$3\""
  "$game" >"$t/out" 2>&1 </dev/null &
  pid=$!
  i=0
  if [ -z "$3" ]; then
    what="$1, $2 of the window as it appears"
    until xdotool search --pid "$pid" >/dev/null 2>&1; do
      i=$((i + 1))
      [ $i -lt 6000 ] || fail "$what: no window came"
      kill -0 "$pid" 2>/dev/null || fail "$what: the game ended before its window came"
    done
  fi
  until [ -z "$3" ] || grep -q "^$3" "$log" 2>/dev/null; do
    i=$((i + 1))
    [ $i -lt 600 ] || fail "$what: the line never came"
    kill -0 "$pid" 2>/dev/null || fail "$what: the game ended before the line"
    sleep 0.05
  done
  if [ "$2" = DESTROY ] || [ "$2" = CUT ]; then
    # Another client destroys the game's window, or has the X server cut
    # the game's connection.
    ids=$(xdotool search --pid "$pid" 2>/dev/null) || fail "$what: no window of the game"
    act=windowclose
    [ "$2" = CUT ] && act=windowkill
    for w in $ids; do xdotool "$act" "$w" 2>/dev/null || true; done
  else
    kill "-$2" "$pid"
  fi
  wait_gone 30 "$what: the game still runs 30 s after the quit"
  status=0
  wait "$pid" || status=$?
  pid=
  ! grep -q "X Error of failed request" "$t/out" || fail "$what: the game ended inside Xlib"
  ! grep -q "runtime error" "$t/out" || fail "$what: undefined behaviour"
  if [ -n "${4:-}" ] && [ "$status" -eq 1 ]; then
    grep -q "$4" "$t/out" || fail "$what: status 1 without the reason"
    return 0
  fi
  [ "$status" -eq 0 ] || fail "$what: status $status"
  steps=$(grep -e '^CGameMgr::Init() - Exit' -e '^CGameMgr::Term() - Enter' \
    -e '^Terminating the log system' "$log" | tr '\n' '|')
  [ "$steps" = "CGameMgr::Init() - Exit|CGameMgr::Term() - Enter|Terminating the log system - END|" ] ||
    fail "$what: start-up and shut-down ran as $steps"
  [ "$("$tv" prefs get Info Game)" = "Tovarra: The Heritage Era" ] ||
    fail "$what: the settings were not stored"
}

# A settings folder that another process holds locked: after a second the
# game says what it waits for, and SIGTERM ends the wait and the game.
locked() {
  export TV_HEADLESS=1
  rm -rf "$t/config" "$t/data" "$t/state"
  export XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$t/data" XDG_STATE_HOME="$t/state"
  mkdir -p "$t/config/TOVARRA5"
  (
    exec 9<"$t/config/TOVARRA5"
    flock 9
    exec sleep 60
  ) &
  holder=$!
  "$game" >"$t/out" 2>&1 </dev/null &
  pid=$!
  i=0
  until grep -q "waiting for $t/config/TOVARRA5, which .* holds locked" "$t/out"; do
    i=$((i + 1))
    [ $i -lt 200 ] || fail "locked: no word of the wait"
    sleep 0.05
  done
  kill -TERM "$pid"
  wait_gone 20 "locked: the game still runs 20 s after SIGTERM"
  wait "$pid" || true
  pid=
  kill "$holder"
  holder=
  grep -q "cannot lock the folder $t/config/TOVARRA5: another process holds its lock" "$t/out" ||
    fail "locked: no reason why the settings are not stored"
}

# unstored HOW: in a window, with a settings folder that cannot be written,
# the game is quit (SIGTERM, or Control+Q); the alert that the settings could
# not be stored shows, Return answers it, and the game ends with status 0 and
# a quiet error stream. The box's process leaves the game's display
# connection alone.
unstored() {
  rm -rf "$t/config" "$t/data" "$t/state"
  export XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$t/data" XDG_STATE_HOME="$t/state"
  "$tv" prefs set Internal EnableLogging 1 >/dev/null
  log="$t/state/TOVARRA5/TOVARRA5.log"
  chmod a-w "$t/config/TOVARRA5"
  # Root writes into any folder unless it gives up that right.
  as_user=
  [ "$(id -u)" != 0 ] || as_user="setpriv --bounding-set -dac_override,-dac_read_search --"
  what="read-only settings, quit by $1"
  $as_user "$game" >"$t/out" 2>&1 </dev/null &
  pid=$!
  wait_started "$log" "$pid" "$what"
  if [ "$1" = TERM ]; then
    kill -TERM "$pid"
  else
    w=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)
    xdotool windowfocus --sync "$w" key ctrl+q
  fi
  # The box: a window of that title without a class.
  box=
  i=0
  until box=$(xwininfo -root -tree | grep -m 1 '"Tovarra: The Heritage Era": ()'); do
    i=$((i + 1))
    [ $i -lt 600 ] || fail "$what: no alert"
    kill -0 "$pid" 2>/dev/null || fail "$what: the game ended without its alert"
    sleep 0.05
  done
  xdotool key --window "$(echo "$box" | awk '{print $1}')" Return
  wait_gone 30 "$what: the game still runs 30 s after its alert was answered"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$what: status $status"
  grep -q "Unable to store the settings: .*TOVARRA5" "$t/out" || fail "$what: the reason was not said"
  ! grep -q -e '^Xlib' -e 'was closed' "$t/out" || fail "$what: the game's display connection broke"
  chmod u+w "$t/config/TOVARRA5"
}

game=$1
tv=$2
locked
quit headless TERM "Initializing KEL with Flags"
quit headless INT "Loading global images"
quit headless HUP "Loading option settings"
if [ -n "${DISPLAY:-}" ]; then
  unset TV_HEADLESS
  quit window TERM "Application started."
  quit window INT "Initializing the State manager"
  if command -v xdotool >/dev/null; then
    quit window DESTROY "" "Can't open the game window: another program closed it\."
    quit window DESTROY "Loading global images"
    quit window CUT "" "the connection to the display .* was closed"
    quit window CUT "Loading vkf files" "the connection to the display .* was closed"
    quit window CUT "Loading global images"
    quit window CUT "CGameMgr::Init() - Exit"
  fi
fi
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  (
    # A display of its own, where the only alerts are this game's.
    unset TV_HEADLESS
    own_display_from=231
    . "$(dirname "$0")/../../support/own_display.sh"
    trap 'kill "$own_display_pid" 2>/dev/null; [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null' EXIT
    unstored TERM
    unstored ctrl+q
  )
fi
exit 0
