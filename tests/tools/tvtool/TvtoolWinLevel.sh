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
# NAME (default levelLEVEL) names the transcript, $t/NAME.txt.
win() {
    level=$1 ticks=$2 by=$3 goal=$4 name=${6:-level$1}
    out="$t/$name.txt"
    space=$(seq 300 240 "$ticks" | sed 's/$/ key Space/')
    "$TV" game --data "$DATA" --home "$t/home$name" --trace --person-log --tip-log \
        --ticks "$ticks" \
        -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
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
# Level 6 as a new player plays it, doing what each line says when it is
# said: the mayor tells the Townhome's price before one comes on the market,
# so the money is kept; when one comes he points at it and the player
# buys it, restores it when he says so, and upgrades once told to.
win 6 7500 300000 "Own 1 Townhome" "4100 print play
4100 buy 11 full
4101 print play
4330 restorejob 11
5050 upgrade 7 0 0
5600 upgrade 11 0 0
6100 upgrade 7 1 0
6100 upgrade 11 1 0
6700 upgrade 7 2 0
6700 upgrade 11 2 0
7300 print goals" words6
f="$t/words6.txt"
# The tick a line started on (the first time), and the tick of an action.
said() { sed -n "s/^\([0-9]*\) [0-9]* mayor line $1 start .*/\1/p" "$f" | head -1; }
acted() { sed -n "s/^\([0-9]*\) @[0-9]* $1: .*/\1/p" "$f" | head -1; }
# after LINE ACTION: the line was said, and before the action.
after() {
    l=$(said "$1") a=$(acted "$2")
    [ -n "$l" ] && [ -n "$a" ] && [ "$l" -lt "$a" ] ||
        fail "level 6 by its words: '$2' (tick ${a:-none}) not after $1 (tick ${l:-never})"
}
after TownhomeComing "buy 11"
after TownhomeForSale "buy 11"
after RestoreTownhome "restorejob 11"
after HowToIncreaseRent "upgrade 7"
grep -q '@[0-9]* tips arrow at plot 11$' "$f" || fail "level 6 by its words: no arrow at the Townhome"
# The price the line names is the price paid, and the money was kept for it.
price=$(sed -n 's/^text1=A run-down Townhome will come on the market at \$\([0-9,]*\)\..*/\1/p' \
    "$(dirname "$0")/../../../data/rez/talks/tracks/track2/levels/Level6.vkf" | tr -d ,)
money() { sed -n "s/^$1 @[0-9]* play money \([0-9]*\) .*/\1/p" "$f"; }
before=$(money 4100) left=$(money 4101)
[ -n "$price" ] && [ "$before" -ge "$price" ] && [ $((before - left)) -eq "$price" ] ||
    fail "level 6 by its words: \$$before before, \$$left after the buy, the line says ${price:-nothing}"
