#!/bin/sh
# The guided career levels clicked through (tvtool game --play 2:N
# --tip-log) against transcripts: every step in order at the frame its
# conditions allow, the level clock standing until the closing; command
# 45233 skips to the closing and "TutSkipTutorial"; a level saved mid-phase
# and continued goes on at the same step.
# $1 tvtool, $2 the data folder, $3 the goldens. TV_UPDATE_GOLDEN=1 writes
# the transcripts instead of comparing them.
set -e
. "$(dirname "$0")/../../support/golden.sh"
t=$(mktemp -d)
[ -n "$TV_SOFT" ] || trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2 GOLD=$3/tutorial
fail() { echo "FAIL: $*"; [ -n "$TV_SOFT" ] || exit 1; }
# run NAME HOME ARGS...: the transcript without snapshots and sounds.
run() {
    name=$1 home=$2; shift 2
    "$TV" game --data "$DATA" --home "$t/$home" --trace --tip-log "$@" >"$t/$name.raw" || true
    grep -v -e ' snapshot' -e ' sound ' "$t/$name.raw" >"$t/$name.txt"
}
golden() { tv_golden "$t/$1.txt" "$GOLD/$1.txt" || fail "$1 transcript"; }
has() { grep -q -- "$2" "$t/$1.txt" || fail "$1: no line '$2'"; }
hasnt() { ! grep -q -- "$2" "$t/$1.txt" || fail "$1: a line '$2'"; }
# click TICK X Y: a left click at a point, for what is no control: a plot of
# the town, the bar's tabs; the first house's button is hovered there too.
click() { printf '%s ldown %s %s\n%s lup %s %s\n' "$1" "$2" "$3" "$1" "$2" "$3"; }
# The bar's money tab, the lot menu's construct button, the first house.
MONEY="120 630" CONSTRUCT=BARMENUPLOT_CMD_CONSTRUCTHOUSE RAMBLER="379 693"
START="10 sign end
10 post PLAYCMD_SETSUBSTATE 10"

# Level 1: the houses shown, the rent collected, the money menu, a Rambler
# built on the first lot ("Intro2" comes while it is built: Space ends it),
# the goals again, the second lot chosen; then free play: the lot listed and
# taken off again, the last Rambler, the win.
LEVEL1="$START
$(click 520 $MONEY)
$(click 1220 380 330)
1320 click $CONSTRUCT
$(click 1410 $RAMBLER)
1620 key Space
2300 print play
$(click 2400 $MONEY)
2795 print play
$(click 2800 610 330)
2830 list 6
2990 print play
3090 unlist 6
$(click 3140 610 330)
3190 click $CONSTRUCT
$(click 3240 $RAMBLER)"
run level1 h1 --play 2:1 --ticks 3800 -e "$LEVEL1"
golden level1
has level1 '@[0-9]* win$'
# The clock stands until the closing, then runs.
clock() { grep " play leveltime" "$t/$1.txt" | sed -n "${2}p" | sed 's/.* timer \([0-9]*\) .*/\1/'; }
[ "$(clock level1 1)" = "$(clock level1 2)" ] || fail "level1: the clock ran in the tutorial"
[ "$(clock level1 3)" -lt "$(clock level1 2)" ] || fail "level1: the clock stood after the closing"

# Command 45233 in the construct phase: the closing, then the skip's line.
run skip1 hs --play 2:1 --ticks 1500 -e "$START
$(click 520 $MONEY)
1200 post PLAYCMD_SKIPINSTRUCTIONS"
has skip1 'tips skip: tutorial instructions skipped'
has skip1 'tips level 1 updated-goals 99: closing, the tutorial ends'
has skip1 'tips level 1 free 1: say TutSkipTutorial'
hasnt skip1 'construct [1-9]'
hasnt skip1 'updated-goals [0-4]:'

# Saved with the construct menu open and quit; continued, the Rambler's
# step follows, nothing before it again.
run quit1 hq --play 2:1 --ticks 1370 -e "$START
$(click 520 $MONEY)
$(click 1220 380 330)
1320 click $CONSTRUCT"
has quit1 'tips level 1 construct 3: construct menu open'
hasnt quit1 'construct 4:'
run cont1 hq --continue --ticks 150
has cont1 'resumed level 1 substate 2'
[ "$(grep ' tips level 1 ' "$t/cont1.txt" | head -1 | sed 's/.* tips //')" = \
    "level 1 construct 4: say TutConstructHouse4" ] || fail "cont1: $(grep ' tips level 1 ' "$t/cont1.txt" | head -1)"
hasnt cont1 'Intro2'
hasnt cont1 'own-houses\|collect-rent\|money-menu'

# Level 2: the goals reviewed, a house that comes up for sale bought, its
# variants hovered and one built ("Intro2" comes while it is built: Space
# ends it), the goals again and another house for sale chosen; then free
# play: it is bought, the town's extra sale is forced and the mayor asks for
# one more upgrade.
BUY=BARMENUHOUSE_CMD_BUY UPGRADE=BARMENUHOUSE_CMD_UPGRADE
UPGRADED="$START
$(click 450 $MONEY)
$(click 1100 610 490)
1200 click $BUY
1950 click $UPGRADE
2200 move 540 693
2350 click BARMENUUPGRADEHOUSE_CMD_OPTION_FIRST"
run level2 h2 --play 2:2 --ticks 3980 -e "$UPGRADED
2530 key Space
3000 print play
$(click 3204 $MONEY)
3600 print play
$(click 3610 150 330)
3660 click $BUY
3760 print play"
golden level2
has level2 'tips level 2 updated-goals 5: closing, the tutorial ends'
has level2 'tips level 2 free 0: say TutUpgradeOneMore'
[ "$(clock level2 1)" = "$(clock level2 2)" ] || fail "level2: the clock ran in the tutorial"
[ "$(clock level2 3)" -lt "$(clock level2 2)" ] || fail "level2: the clock stood after the closing"
# A player who leaves "Intro2" open until the upgrade is done: the line on
# the workers is left unsaid and the lesson goes on.
run slow2 hs2 --play 2:2 --ticks 2900 -e "$UPGRADED"
has slow2 'tips level 2 upgrade 5: the job ended before the line'
hasnt slow2 'say TutUpgradeHouse5'
has slow2 'tips level 2 upgrade 7: say TutUpgradeHouse7'

# Level 3: the goals reviewed; a Rambler chosen, the materials ordered and
# delivered, the Rambler built on the first lot ("Intro2" comes while it is
# built: Space ends it); the goals again; the Rambler listed, the town's own
# offer accepted; the last goals and the second lot; then free play: the
# construct menu opened short of materials gives the materials reminder.
MATERIALS="445 630" ORDER=BARMENURES_CMD_BUYMATERIALS SELL=BARMENUHOUSE_CMD_SELL ACCEPT=BARMENUOFFER_CMD_ACCEPT
run level3 h3 --play 2:3 --ticks 5000 -e "$START
$(click 450 $MONEY)
$(click 850 610 490)
1000 click $CONSTRUCT
1100 move $RAMBLER
$(click 1400 $MATERIALS)
1500 click $ORDER
$(click 1880 610 490)
2000 click $CONSTRUCT
$(click 2100 $RAMBLER)
2280 key Space
$(click 2620 $MONEY)
$(click 3043 610 490)
3143 click $SELL
3900 click $ACCEPT
4290 print play
$(click 4340 $MONEY)
4680 print play
$(click 4690 840 490)
4730 click $CONSTRUCT
4900 print play"
golden level3
has level3 'tips level 3 sell 5: an offer came'
has level3 'tips level 3 final-goals 5: closing, the tutorial ends'
has level3 'tips level tip 43 0 -> 1'
has level3 'tips level 3 free 0: say TutMaterialsReminder'
[ "$(clock level3 1)" = "$(clock level3 2)" ] || fail "level3: the clock ran in the tutorial"
[ "$(clock level3 3)" -lt "$(clock level3 2)" ] || fail "level3: the clock stood after the closing"

# A line said while it is untrue ends the run and fails it: the inspections'
# hint on level 4, which offers no inspection and where no Carpenter stands.
if "$TV" game --data "$DATA" --home "$t/hu" --play 2:4 --ticks 300 -e "$START
40 talk mayor 0 EndlessIntro_Inspections" >"$t/untrue.txt" 2>/dev/null; then
    fail "untrue line: the run passed"
fi
has untrue '^40 FAIL: the mayor said EndlessIntro_Inspections without inspections offered and a Carpenter owned$'
hasnt untrue '^ticks 300 '
