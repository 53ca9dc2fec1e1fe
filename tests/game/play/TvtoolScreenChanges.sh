#!/bin/sh
# tvtool game: frames every 50 ms across screen changes. Once a change's
# fade has ended, nothing of the screen before may stay: each frame's
# region where the old screen had something equals the settled new screen's.
# $1 tvtool, $2 the data folder.
. "$(dirname "$0")/../../support/script.sh"
TV=$1 DATA=$2
# fade LOG TICK: one transition at TICK in the --fade-log lines, as long as
# a transition of 650 or 750 ms runs on the clock (384 rows to 1025 for the
# closing frame), and at its end the screen is the new picture but for the
# checker's strips past x 999 and y 749, which the next frame brings.
fade() {
    n=$(grep -c "^$2 fade " "$1") || true
    [ "$n" -eq 1 ] || fail "$1: $n transitions at tick $2"
    # shellcheck disable=SC2046
    set -- $(grep "^$2 fade " "$1")
    ms=$4 left=$8 old=${10}
    [ "$ms" -ge 384 ] && [ "$ms" -le 1025 ] || fail "tick $1: a transition of $ms ms"
    [ "$left" -eq 0 ] || [ "$left" -eq 36432 ] || fail "tick $1: $left pixels never copied"
    [ "$old" -ge 0 ] && [ "$old" -le "$left" ] || fail "tick $1: $old pixels of the old screen"
}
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
        --crop "$crop" --fade-log $shots -e "$script" >"$t/$name.txt" 2>&1 || fail "$name: the run failed"
    fade "$t/$name.txt" "$first"
    [ "$(grep -c " fade " "$t/$name.txt")" -eq 2 ] || fail "$name: more transitions than two"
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

# next NAME SCRIPT: level 8 won (tick 41) and left for level 9 by SCRIPT.
# The title row keeps level 8's title until level 9's reset, whose fade
# brings the title with the town and the goals: no frame before the reset
# shows level 9's title, the tick before it level 8's.
next() {
    name=$1 script=$2
    shots="--shot 39"
    i=200
    while [ "$i" -le 420 ]; do
        shots="$shots --shot $i"
        i=$((i + 1))
    done
    # shellcheck disable=SC2086
    "$TV" game --data "$DATA" --home "$t/h-$name" --play 2:8 --ticks 421 --out "$t/$name" \
        --trace --fade-log --crop 410,0,560,14 $shots -e "$START
40 post 44204
$script" >"$t/$name.txt" 2>&1 || fail "$name: the run failed"
    r=$(sed -n 's/^\([0-9]*\) @[0-9]* reset level 9 .*/\1/p' "$t/$name.txt")
    if [ -z "$r" ] || [ "$r" -le 201 ] || [ "$r" -gt 420 ]; then
        fail "$name: level 9 not reset"
    fi
    fade "$t/$name.txt" "$r"
    [ "$(grep -c " fade " "$t/$name.txt")" -eq 2 ] || fail "$name: more transitions than two"
    shot() { printf '%s/%s/tick%04d.png' "$t" "$name" "$1"; }
    cmp -s "$(shot 39)" "$(shot "$r")" && fail "$name: level 9's title not shown"
    i=200
    while [ "$i" -lt "$r" ]; do
        cmp -s "$(shot "$i")" "$(shot "$r")" && fail "$name: tick $i shows level 9's title"
        i=$((i + 1))
    done
    cmp -s "$(shot $((r - 1)))" "$(shot 39)" || fail "$name: tick $((r - 1)) lost level 8's title"
}

# The pass sign's Continue (the play screen repainted on the way, as a
# window's restore does), and its Passport with level 9 chosen.
next sign "200 ldown 510 528
200 lup 510 528
230 post 42059"
next passport "200 ldown 710 528
200 lup 710 528
250 ldown 322 396
250 lup 322 396"

# The game menu and the passport run one play frame before they open. When
# that frame is the one that leaves for the globe (level 8 won, the travel
# taken while its confetti falls), they open nothing: no dialog over the
# globe, nothing run on the play screen that ended.
TRAVEL="$START
40 post 44204
60 post 45238"
"$TV" game --data "$DATA" --home "$t/h-travel" --play 2:8 --ticks 300 --trace -e "$TRAVEL" \
    --out "$t/travel" --crop 410,0,560,14 --shot 30 >"$t/travel.txt" 2>&1 ||
    fail "travel: the run failed"
x=$(sed -n 's/^\([0-9]*\) @[0-9]* send command 42023 46$/\1/p' "$t/travel.txt")
[ -n "$x" ] || fail "travel: no move to the globe"
for cmd in 40019 43143; do
    "$TV" game --data "$DATA" --home "$t/h-$cmd" --play 2:8 --ticks 300 --trace -e "$TRAVEL
$((x - 1)) post $cmd" >"$t/$cmd.txt" 2>&1 || fail "$cmd: the run failed"
    grep -q "^$x command $cmd 0$" "$t/$cmd.txt" || fail "$cmd: not handled in the globe's frame"
    sed -n '/state set 46 GLOBE/,$p' "$t/$cmd.txt" | grep -q "state push" &&
        fail "$cmd: a dialog pushed over the globe"
    tail -n 1 "$t/$cmd.txt" | grep -q "state 46 GLOBE$" || fail "$cmd: the globe is not on top"
done

# That game, saved on the way to the globe, goes on at the globe: no picture
# presented on the way shows level 8's top bar.
shots=""
for k in 1 2 3 4 5 6 7 8 9 10; do shots="$shots --shot p$k"; done
# shellcheck disable=SC2086
"$TV" game --data "$DATA" --home "$t/h-travel" --continue --ticks 40 --out "$t/cont" \
    --crop 410,0,560,14 $shots >/dev/null 2>&1 || fail "continue: the run failed"
for k in 1 2 3 4 5 6 7 8 9 10; do
    f=$(printf '%s/cont/p%04d.png' "$t" "$k")
    cmp -s "$f" "$t/travel/tick0030.png" && fail "continue: picture $k shows the play screen"
done
echo ok
