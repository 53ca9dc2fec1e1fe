#!/bin/sh
# tovarra5's early exits end the game's objects in order: a usage error gives
# status 2, a start-up that cannot go on gives 1 and says why on the error
# stream, and none of them leaves a sanitizer report (a static object ending
# after the engine it uses, for one). A main archive cut short or that is no
# regular file is refused at once. $1 tovarra5, $2 the data folder.
set -e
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

# No OpenGL: the window cannot be made.
(
  unset TV_HEADLESS DISPLAY WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=dummy
  run 1 "-Can't open the game window" "$1"
)
exit 0
