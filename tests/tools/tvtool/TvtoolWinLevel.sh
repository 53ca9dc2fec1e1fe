#!/bin/sh
# tvtool game --play: career levels 4, 6 and 7 won as a player wins them,
# with no money or houses given: the town's run-down Townhomes are bought
# when they come on the market and restored, houses are upgraded with the
# materials at hand (and a pack bought), fires are put out, until the goals
# are met. A town that stops holding the Townhomes, or holds them at prices
# the level's money does not reach, fails here. The player reads each
# advisor's line and clicks it away (Space every 6 seconds), so the hints
# come, and every line said is checked true as it is said.
# $1 tvtool, $2 the data folder.
. "$(dirname "$0")/../../support/script.sh"
TV=$1 DATA=$2
# win LEVEL TICKS BY-MS GOAL-LINE SCRIPT: no action refused, no line said
# while untrue, the house goal met and the level won before BY-MS of game
# time.
win() {
    level=$1 ticks=$2 by=$3 goal=$4 out="$t/level$1.txt"
    space=$(seq 300 240 "$ticks" | sed 's/$/ key Space/')
    "$TV" game --data "$DATA" --home "$t/home$level" --trace --person-log --ticks "$ticks" \
        -e "10 sign end
10 post 43034 10
11 print plots
$space
$5" --play "2:$level" >"$out" || true
    ! grep -q '@[0-9]* [a-z]* [0-9]*: refused$' "$out" ||
        fail "level $level: $(grep -m1 ': refused$' "$out")"
    ! grep -q ' FAIL: ' "$out" || fail "level $level: $(grep -m1 ' FAIL: ' "$out")"
    [ "$(grep -c ' line [A-Za-z0-9_]* start ' "$out")" -gt 1 ] || fail "level $level: no hint said"
    grep -q "@[0-9]* goal [0-9] type 2 met $goal\$" "$out" || fail "level $level: '$goal' not met"
    won=$(sed -n 's/^[0-9]* @\([0-9]*\) win$/\1/p' "$out")
    [ -n "$won" ] && [ "$won" -lt "$by" ] || fail "level $level: not won by $by ms (${won:-never})"
}
# Level 4 (8:00): the player's Bungalow on plot 6 is torn down for a
# Farmhouse, a town Farmhouse is bought when it comes on the market, and
# houses are upgraded until a collection pays $5,000.
win 4 3000 80000 "Own 1 Farmhouse" "50 demolish 6
100 upgrade 9 0 0
600 upgrade 9 1 0
640 construct 6 2
1200 upgrade 9 2 0
1500 upgrade 6 0 0
1900 buy 0 full
1900 upgrade 0 0 0
1900 upgrade 6 1 0
2200 upgrade 0 1 0
2400 upgrade 6 2 0
2990 print goals"
# Level 6 (5:00): the Townhome on plot 11 comes on the market at about
# 1:44; it and the player's Bungalow are upgraded until a collection pays
# $7,000.
win 6 6700 200000 "Own 1 Townhome" "4200 buy 11 full
4210 restorejob 11
4800 upgrade 11 0 0
4800 upgrade 7 0 0
5250 upgrade 11 1 0
5250 upgrade 7 1 0
5800 upgrade 7 2 0
5900 upgrade 11 2 0
6600 print goals"
grep -q '^plot 11 at [0-9,]* path [0-9]* model 3 owner 0 state 18 prime 0 rundown 1 ' \
    "$t/level6.txt" || fail "level 6: plot 11 holds no run-down Townhome"
# Level 7 (5:00): the player's Townhome (plot 9) and a Bungalow are
# upgraded; the run-down Townhomes on plots 0 and 1 come on the market at
# about 1:22 and 3:15 and are bought at their asking prices; a collection
# then pays $14,000.
win 7 9100 240000 "Own 3 Townhomes" "700 respond 6
900 upgrade 9 0 0
1000 upgrade 7 0 0
1300 upgrade 9 1 0
1300 upgrade 7 1 0
1750 upgrade 7 2 0
2000 upgrade 9 2 0
3310 buy 0 full
3320 restorejob 0
7000 buymaterials 0
7810 buy 1 full
7850 restorejob 1
8450 respond 7
8500 buymaterials 0
8700 upgrade 0 0 0
9050 print goals"
for p in 0 1; do
    grep -q "^plot $p at [0-9,]* path [0-9]* model 3 owner 0 state 18 prime 0 rundown 1 " \
        "$t/level7.txt" || fail "level 7: plot $p holds no run-down Townhome"
done
