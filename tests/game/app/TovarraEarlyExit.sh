#!/bin/sh
# tovarra5's early exits end the game's objects in order: a usage error gives
# status 2, a start-up that cannot go on gives 1 and says why on the error
# stream, and none of them leaves a sanitizer report (a static object ending
# after the engine it uses, for one). A main archive cut short or that is no
# regular file is refused at once, and so is one without what the start
# needs; a display that cannot be reached is said, never run unseen. With a
# display but no OpenGL, the alert shows on the display, and a quit signal
# ends it with the game. $1 tovarra5, $2 the data folder.
set -e
game_program=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$t/data" XDG_STATE_HOME="$t/state"
export TV_HEADLESS=1
mkdir -p "$t/empty" "$t/junk"
head -c 4096 /dev/urandom >"$t/junk/TOVARRA5.rez"
cp "$2/startup.vkf" "$t/junk/" 2>/dev/null || true

# run STATUS [SAYS] COMMAND...: SAYS, when not a command, is a text the
# output must hold.
run() {
  want=$1
  shift
  says=
  case $1 in -*) says=${1#-}; shift ;; esac
  status=0
  timeout 60 "$@" >"$t/out" 2>&1 </dev/null || status=$?
  if [ "$status" != "$want" ]; then
    echo "FAIL: $* gave status $status, not $want"
    cat "$t/out"
    exit 1
  fi
  if [ -n "$says" ] && ! grep -q -F -e "$says" "$t/out"; then
    echo "FAIL: $* did not say \"$says\""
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
(
  export TOVARRA5_DATA=/nonexistent
  run 1 "-TOVARRA5_DATA names no folder: /nonexistent" "$1"
)

# The data folder with its main archive cut short, or a named pipe.
mkdir "$t/cut"
for f in "$2"/*; do
  [ "$(basename "$f")" = TOVARRA5.rez ] || ln -s "$f" "$t/cut/"
done
size=$(wc -c <"$2/TOVARRA5.rez")
for keep in $((size / 2)) 1048576 $((size - 100)); do
  head -c "$keep" "$2/TOVARRA5.rez" >"$t/cut/TOVARRA5.rez"
  run 1 "-TOVARRA5.rez is cut short or damaged" "$1" --data "$t/cut"
  grep -q -F "Can't load main data file" "$t/out" || { echo "FAIL: no alert for a cut archive"; exit 1; }
done
rm "$t/cut/TOVARRA5.rez"
mkfifo "$t/cut/TOVARRA5.rez"
run 1 "-TOVARRA5.rez is no regular file" "$1" --data "$t/cut"
# One that may not be read (root gives up its right to read anything).
rm "$t/cut/TOVARRA5.rez"
cp "$2/TOVARRA5.rez" "$t/cut/"
chmod 000 "$t/cut/TOVARRA5.rez"
as_user=
[ "$(id -u)" != 0 ] || as_user="setpriv --bounding-set -dac_override,-dac_read_search --"
run 1 "-cannot read $t/cut/TOVARRA5.rez: Permission denied" $as_user "$1" --data "$t/cut"

# A main archive that is a folder without what the start needs (empty, or
# junk in it), a link to nothing, a link that loops: each named.
for kind in empty junk; do
  mkdir -p "$t/$kind-dir/TOVARRA5.rez"
  cp "$2/startup.vkf" "$t/$kind-dir/"
done
head -c 512 /dev/urandom >"$t/junk-dir/TOVARRA5.rez/junk.bin"
for kind in empty junk; do
  run 1 "-TOVARRA5.rez lacks what the game needs to start" "$1" --data "$t/$kind-dir"
  grep -q -F "Can't load main data file" "$t/out" || { echo "FAIL: no alert for the $kind folder"; exit 1; }
done
mkdir "$t/links"
ln -s "$t/nowhere.rez" "$t/links/TOVARRA5.rez"
run 1 "-TOVARRA5.rez is a link to $t/nowhere.rez, which does not exist" "$1" --data "$t/links"
ln -sf TOVARRA5.rez "$t/links/TOVARRA5.rez"
run 1 "-cannot look up $t/links/TOVARRA5.rez: Too many levels of symbolic links" "$1" --data "$t/links"

# A display that is set but cannot be reached, or a video driver that does
# not exist: said, never run unseen.
(
  unset TV_HEADLESS
  # SDL's tries of other displays leave blocks in the system's libraries.
  export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../.." && pwd)/lsan.supp"
  n=250
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  export DISPLAY=":$n"
  run 1 "-the display :$n cannot be reached" "$1"
  unset DISPLAY WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=nonesuch
  run 1 "-the video driver \"nonesuch\" cannot start" "$1"
)

# No OpenGL: the window cannot be made.
(
  unset TV_HEADLESS DISPLAY WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=dummy
  run 1 "-Can't open the game window" "$1"
)
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  (
    unset TV_HEADLESS
    own_display_from=211
    . "$(dirname "$0")/../../support/own_display.sh"
    trap 'kill "$own_display_pid" 2>/dev/null; rm -rf "$t"' EXIT
    export SDL_VIDEODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    (
      s=0
      "$1" >"$t/out" 2>&1 || s=$?
      echo "$s" >"$t/status"
    ) &
    # The box's line of the window tree: ID "TITLE": ()  WxH+X+Y ...
    box=
    for _ in $(seq 1 900); do
      box=$(xwininfo -root -tree | grep -m 1 '"Tovarra 5 - The Heritage Era"') && break
      [ ! -e "$t/status" ] || break
      sleep 0.1
    done
    [ -n "$box" ] || { echo "FAIL: no alert on the display"; cat "$t/out"; exit 1; }
    # shellcheck disable=SC2046
    set -- $(echo "$box" | sed -n 's/.*: ()  *\([0-9]*\)x\([0-9]*\)+\(-*[0-9]*\)+\(-*[0-9]*\) .*/\1 \2 \3 \4/p')
    # All of it on the 1280x1024 screen: its lines are broken to fit.
    [ "$#" = 4 ] && [ "$3" -ge 0 ] && [ $(($3 + $1)) -le 1280 ] ||
      { echo "FAIL: the alert runs off the screen: $box"; exit 1; }
    # Its OK button, in the middle of its foot, clicked once it shows (the
    # box takes the button the pointer last moved onto). How far above the
    # foot the button's middle stands depends on the display's fonts, so
    # the clicks go at a few heights in turn.
    for i in $(seq 1 40); do
      sleep 1
      up=$((42 - (i % 4) * 8))
      xdotool mousemove $(($3 + $1 / 2)) $(($4 + $2 / 3)) sleep 0.2 \
        mousemove $(($3 + $1 / 2)) $(($4 + $2 - up)) sleep 0.2 click 1
      [ ! -e "$t/status" ] || break
    done
    # A loaded machine may take a while from the click to the game's end.
    for _ in $(seq 1 300); do
      [ ! -e "$t/status" ] || break
      sleep 0.1
    done
    [ "$(cat "$t/status" 2>/dev/null)" = 1 ] ||
      { echo "FAIL: OK did not end the game with status 1 ($(cat "$t/status" 2>/dev/null))"; cat "$t/out"; exit 1; }
    ! grep -q -e 'runtime error' -e 'Sanitizer' "$t/out" || { cat "$t/out"; exit 1; }

    # SIGTERM or SIGINT while the alert shows ends the box and the game,
    # with status 1, within seconds; so does another client destroying the
    # box's window (CLOSE). SIGKILL of the game ends its box too.
    for sig in TERM INT CLOSE KILL; do
      "$game_program" >"$t/out" 2>&1 &
      game=$!
      box=
      for _ in $(seq 1 900); do
        box=$(xwininfo -root -tree | grep -m 1 '"Tovarra 5 - The Heritage Era"') && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
      done
      [ -n "$box" ] || { echo "FAIL: no alert on the display"; kill -KILL "$game" 2>/dev/null || true; cat "$t/out"; exit 1; }
      if [ "$sig" = CLOSE ]; then
        xdotool windowclose "$(echo "$box" | awk '{print $1}')"
      else
        kill -"$sig" "$game"
      fi
      s=0
      for _ in $(seq 1 100); do
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
      done
      if kill -0 "$game" 2>/dev/null; then
        kill -KILL "$game"
        echo "FAIL: the game still shows its alert 10 s after SIG$sig"
        exit 1
      fi
      wait "$game" || s=$?
      want=1
      [ "$sig" != KILL ] || want=137
      [ "$s" = "$want" ] || { echo "FAIL: SIG$sig during the alert gave status $s"; cat "$t/out"; exit 1; }
      for _ in $(seq 1 50); do
        xwininfo -root -tree | grep -q '"Tovarra 5 - The Heritage Era"' || break
        sleep 0.1
      done
      ! xwininfo -root -tree | grep -q '"Tovarra 5 - The Heritage Era"' ||
        { echo "FAIL: the alert outlived the game after SIG$sig"; exit 1; }
    done
  )
else
  echo "no Xvfb or xdotool: the alert on a display not checked"
fi
exit 0
