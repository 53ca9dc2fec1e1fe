#!/bin/sh
# tvtool game: frames every 50 ms across screen changes. Once a change's
# fade has ended, nothing of the screen before may stay: each frame's
# region where the old screen had something equals the settled new screen's.
# $1 tvtool, $2 the data folder.
. "$(dirname "$0")/../../support/script.sh"
TV=$1 DATA=$2
# frames NAME LEVEL FIRST LAST SETTLED CROP SCRIPT: level LEVEL played; the
# shots every other tick from FIRST to LAST, each the same as SETTLED's.
frames() {
    name=$1 level=$2 first=$3 last=$4 settled=$5 crop=$6 script=$7
    shots="--shot $settled"
    i=$first
    while [ "$i" -le "$last" ]; do
        shots="$shots --shot $i"
        i=$((i + 2))
    done
    # shellcheck disable=SC2086
    "$TV" game --data "$DATA" --home "$t/h-$name" --play "$level" --ticks "$settled" --out "$t/$name" \
        --crop "$crop" $shots -e "$script" >/dev/null 2>&1 || fail "$name: the run failed"
    ref=$(printf '%s/%s/tick%04d.png' "$t" "$name" "$settled")
    i=$first
    while [ "$i" -le "$last" ]; do
        f=$(printf '%s/%s/tick%04d.png' "$t" "$name" "$i")
        cmp -s "$f" "$ref" || fail "$name: tick $i still shows the screen before"
        i=$((i + 2))
    done
}
START="10 sign end
10 post 43034 10"

# Tutorial 3 passed into level 4 (the change at tick 61): the tutorial's
# SKIP TUTORIAL button is gone with the fade.
frames tutorial 2:3 61 99 131 20,50,150,45 "$START
60 post 43142"

# Quitting level 4 to the title (the change at tick 84): the top bar's
# place is the title's town at once.
frames title 2:4 84 122 131 0,0,200,40 "$START
40 key Escape
50 ldown 510 299
50 lup 510 299
70 ldown 490 425
70 lup 490 425
80 ldown 440 512
80 lup 440 512"
echo ok
