#!/bin/sh
# tvtool game --play: the top bar (the screen's top 40 rows) against goldens
# on a tutorial level, the first timed level (its meter and expert notch),
# the first appeal level, a bonus and an endless level; a goal line with
# hidden goals and one with a met goal; the deadline bar in each of its
# frames and hidden at 0.
# $1 tvtool, $2 the data folder, $3 the goldens. TV_UPDATE_GOLDEN=1 writes
# the goldens instead of comparing them.
. "$(dirname "$0")/../../support/script.sh"
. "$(dirname "$0")/../../support/golden.sh"
TV=$1 DATA=$2 GOLD=$3/topbar
# shot NAME PLAY LINES: the top bar after tick 60, the level led in from
# tick 10 and played from about tick 45, the lines run at tick 50.
shot() {
    name=$1 play=$2
    lines=$(printf '%s\n' "$3" | sed '/^$/d; s/^/50 /')
    "$TV" game --data "$DATA" --home "$t/h-$name" --play "$play" --ticks 61 --out "$t/$name" \
        --crop 0,0,1024,40 --shot 60 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
$lines
58 print goals" >"$t/$name.txt" || true
    [ -f "$t/$name/tick0060.png" ] || fail "$name: no picture"
    tv_golden "$t/$name/tick0060.png" "$GOLD/$name.png" || fail "$name differs from its golden"
}

shot tutorial 2:1 ""
shot timed 2:4 ""
shot appeal 2:5 ""
shot bonus 7:1 ""
shot endless 5:1:endless ""
# Level 3's second and third goals are hidden: their marks off screen.
shot goalhidden 2:3 ""
grep -q ' goal 1 type 7 unmet hidden ' "$t/goalhidden.txt" || fail "goalhidden: goal 1 not hidden"
# The endless cash goal met: its mark's met picture.
shot goalmet 5:1:endless "earn 1000000"
grep -q ' goal 0 type 1 met ' "$t/goalmet.txt" || fail "goalmet: the cash goal not met"
# The deadline bar by time left: 20 % (frame 4) and none (hidden); the
# frames at 30 % and 9 % are the bar logic's own test.
for p in 20 0; do
    shot "deadline$p" 2:4 "timer $((480000 * p / 100))"
done
echo ok
