#!/bin/sh
# tvtool game: who takes a click (the town, the GUI, the ignore time, an
# advisor shown and gone, a sign's button over him, a grey bar button, a
# double click's second press, one on a button its first press greyed, a
# button come under a resting pointer, a command under a box), the
# keys (a sign's among them), the developer keys with their condition met
# and not (a golden), and the play commands in and outside their sender's
# condition (refused, nothing changed), a chance card from the selected plot.
# $1 tvtool, $2 the data folder, $3 the goldens. TV_UPDATE_GOLDEN=1 writes
# the transcripts instead of comparing them. The clicks are points, not
# names: who takes a press on a spot is what is tested.
set -e
. "$(dirname "$0")/../../support/golden.sh"
t=$(mktemp -d)
[ -n "$TV_SOFT" ] || trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2 GOLD=$3/input
. "$(dirname "$0")/../../support/games.sh"
run() {
    name=$1; shift
    if [ "$pass" = gather ]; then
        tv_gather "$t/$name.raw" --data "$DATA" --home "$t/h-$name" --trace --sound-log "$@"
        return
    fi
    grep -v -e ' snapshot' -e BIRDS -e ' sound end ' -e ' sound unload ' "$t/$name.raw" >"$t/$name.txt"
}
golden() { [ "$pass" = gather ] || tv_golden "$t/$1.txt" "$GOLD/$1.txt" || fail "$1 transcript"; }
has() { [ "$pass" = gather ] || grep -q -- "$2" "$t/$1.txt" || fail "$1: no line '$2'"; }
hasnt() { [ "$pass" = gather ] || ! grep -q -- "$2" "$t/$1.txt" || fail "$1: a line '$2'"; }
body() {
START="10 sign end
10 post PLAYCMD_SETSUBSTATE 10"

# Clicks: the town, one during the ignore time, the town again once it has
# passed, the menu button (the GUI) and Escape posting the menu.
run clicks --play 2:4 --ticks 120 -e "$START
35 ldown 150 170
35 lup 150 170
40 ignore 1000
41 ldown 380 170
41 lup 380 170
90 ldown 380 170
90 lup 380 170
100 key Escape"
has clicks '35 @900 click 150,170 town'
has clicks '41 @1050 click 380,170 ignored'
has clicks '90 @2275 click 380,170 town'
has clicks 'key 27 posts the menu'
hasnt clicks 'devkey'

# An advisor takes a click only while his portrait or bubble is shown: once
# the foreman's bubble is clicked away and he has left, the bottom row's
# houses under them are the town's again. Each row: tick, x, y, the taker.
advisor="70 705 492 foreman
120 705 492 town
122 600 470 town
124 945 525 town"
script="$START
30 talk foreman 4000"
for row in $(echo "$advisor" | tr ' ' ,); do
    set -- $(echo "$row" | tr , ' ')
    script="$script
$1 ldown $2 $3
$1 lup $2 $3"
done
run advisor --play 2:4 --ticks 130 -e "$script"
for row in $(echo "$advisor" | tr ' ' ,); do
    set -- $(echo "$row" | tr , ' ')
    has advisor "^$1 @[0-9]* click $2,$3 $4\$"
done

# A grey bar button takes every click on it and acts on none: over the
# player's fully upgraded house (plot 6) UPGRADE is grey, and clicks on it,
# at its middle and near both edges, three in one frame and a double click,
# reach neither SELL beside it nor the town; the foreman says why, and the
# house stays off the market.
script="$START
40 plot 6 level 3
41 ldown 610 330
41 lup 610 330
60 move 573 694"
for x in 573 545 598; do
    script="$script
70 ldown $x 694
70 lup $x 694"
done
script="$script
80 ldown 573 694
80 lup 573 694
80 ldown 573 694 clicks 2
80 lup 573 694
90 print plots
90 print bar"
run grey --play 2:4 --ticks 100 --person-log -e "$script"
for x in 573 545 598; do
    has grey "^70 @[0-9]* click $x,694 gui\$"
done
[ "$(grep -c '^80 @[0-9]* click 573,694 gui$' "$t/grey.txt")" = 2 ] ||
    fail "grey: the double click is not the GUI's twice"
has grey 'foreman line Worker_HouseAlreadyAtMaxUpgrade'
hasnt grey 'command 30[0-9][0-9] '
hasnt grey 'command 45223 '
hasnt grey 'click [0-9]*,694 town'
has grey '^plot 6 .* owner 1 state 0 '
has grey 'button 3025 at .* GAME_BAR_BUTTONS_SELL enabled'
has grey 'button 3027 at .* GAME_BAR_BUTTONS_HOUSEUPGRADE disabled'

# A double click's second press goes where its first went, or nowhere. On
# BUY (plot 5 listed): the house menu has replaced the buy menu, its
# UPGRADE under the pointer, and is left alone. On RESUME: the game menu
# has gone, and the town under it keeps plot 5 selected. On the town both
# presses are the town's.
run double --play 2:4 --ticks 110 -e "$START
40 state 5 3
41 ldown 380 330
41 lup 380 330
51 move 548 693
60 ldown 548 693
60 lup 548 693
66 ldown 548 693 clicks 2
66 lup 548 693
70 key Escape
80 ldown 510 254
80 lup 510 254
86 ldown 510 254 clicks 2
86 lup 510 254
95 print bar
100 ldown 150 170
100 lup 150 170
104 ldown 150 170 clicks 2
104 lup 150 170"
has double '^61 command 3024 '
hasnt double 'command 3027 '
hasnt double 'click 510,254 town'
has double '^95 @[0-9]* bar theme [0-9]* menu 13 '
[ "$(grep -c '^10[04] @[0-9]* click 150,170 town$' "$t/double.txt")" = 2 ] ||
    fail "double: a double click on the town is not the town's twice"

# A double click on OFFER-LESS whose bid the seller turns down: the bid is
# one action; the second press lands on the button the refusal has greyed
# and says nothing. A click of its own on the grey button says why.
run offerbid --play 2:5 --ticks 160 --person-log -e "$START
40 state 9 3
40 earn 200000
41 ldown 380 490
41 lup 380 490
50 move 633 694
55 ldown 633 694
55 lup 633 694
61 ldown 633 694 clicks 2
61 lup 633 694
80 print plots
150 ldown 633 694
150 lup 633 694"
has offerbid '^56 command 3047 '
has offerbid '^plot 9 .* owner 0 state 0 '
[ "$(grep -c 'foreman line ' "$t/offerbid.txt")" = 1 ] || fail "offerbid: not one foreman line"
has offerbid '^150 [0-9]* foreman line Worker_LotNotForSale '

# Play commands that arrive while a box is up: a bar button's (SELL) is
# refused and lists nothing; the bar's switch that UPGRADE's click queued
# waits for the box and opens the upgrade menu once it has closed.
run boxed --play 2:4 --ticks 120 -e "$START
40 ldown 610 330
40 lup 610 330
45 dialog ok
45 post BARMENUHOUSE_CMD_SELL
55 key Return
58 print plots
60 post BARMENUHOUSE_CMD_UPGRADE
62 dialog ok
70 key Return
80 print bar"
has boxed '^46 @[0-9]* command 3025 0 refused: a box is up$'
has boxed '^plot 6 .* owner 1 state 0 '
has boxed '^63 command 45223 42 waits for the box$'
has boxed '^72 command 45223 42 back from the box$'
has boxed '^73 @[0-9]* bar SetMenu 42$'
has boxed '^80 @[0-9]* bar theme [0-9]* menu 42 '

# The same switch waiting when the screen under the box is replaced (the
# title set, as a sign's MAIN MENU does): it is dropped, not run on the title.
run boxgone --play 2:4 --ticks 90 -e "$START
40 ldown 610 330
40 lup 610 330
60 post BARMENUHOUSE_CMD_UPGRADE
62 dialog ok
66 post GAMECMD_SETSTATE 3
80 print bar"
has boxgone '^63 command 45223 42 waits for the box$'
has boxgone '^67 state set 3 TITLE$'
has boxgone '^68 command 45223 42 dropped: its screen has gone$'
hasnt boxgone 'bar SetMenu 42'
hasnt boxgone 'back from the box'

# A control that comes under a resting pointer takes no press until the
# pointer moves (or 400 ms have passed): the house menu back at the end of
# the upgrade job (tick 438), SELL under the pointer that chose the first
# option. A press at once lists nothing; SELL, which gives the house away,
# takes none for a second after it came, a move or not; then it lists it.
run resting --play 2:4 --ticks 490 -e "$START
40 ldown 610 330
40 lup 610 330
45 ldown 572 693
45 lup 572 693
55 ldown 488 693
55 lup 488 693
440 ldown 488 693
440 lup 488 693
442 move 490 693
444 ldown 490 693
444 lup 490 693
480 ldown 490 693
480 lup 490 693"
has resting '^56 command 4220 '
has resting '^438 @[0-9]* bar SetMenu 13$'
has resting '^440 @[0-9]* click 488,693 gui$'
hasnt resting '^441 command 3025 '
hasnt resting '^445 command 3025 '
has resting '^481 command 3025 '
[ "$(grep -c 'command 3025 ' "$t/resting.txt")" = 1 ] || fail "resting: SELL taken twice"

# Return, Space and Escape press the welcome sign's CONTINUE: the sign goes
# and play begins; no key opens the game menu over it.
for k in Return space Escape; do
    run "signkey-$k" --play 2:4 --ticks 130 -e "60 key $k"
    has "signkey-$k" '^60 @[0-9]* key [0-9]* presses 19501$'
    has "signkey-$k" '^61 command 19501 0'
    has "signkey-$k" 'command 43034 10'
    hasnt "signkey-$k" 'posts the menu'
done

# The fail sign's buttons are drawn over the foreman's bubble and take the
# click whether his bubble is up under them or has left: PASSPORT opens the
# level dialog, REPLAY (its right half under the bubble) replays at once.
# Each row: name, the foreman's line (ms), the click, what it must give.
for row in "passport-talking 9000 712 530 state.push.49.LEVEL" \
    "passport-left 1000 712 530 state.push.49.LEVEL" "replay-talking 9000 560 530 command.19506"; do
    set -- $row
    run "sign-$1" --play 2:4 --ticks 210 -e "$START
30 talk foreman $2
40 post PLAYCMD_FAIL
200 ldown $3 $4
200 lup $3 $4"
    has "sign-$1" "^200 @[0-9]* click $3,$4 gui\$"
    has "sign-$1" "^20[0-9] $(echo "$5" | tr . ' ')"
done

# The developer keys, each with its condition failing (before play, no plot
# selected) and met; Escape still reaches them; character 19 is left to the
# game manager.
run devkeys --play 2:4 --ticks 120 -e "5 post PLAYCMD_DEVMODE
8 key Down
8 key Up ctrl
8 key Left
8 key U shift
8 key L shift
8 key T shift ctrl
8 key S 19
9 key S 19
$START
40 key q
41 print play
42 key 0 ctrl
42 key K shift ctrl
42 key B shift
42 key E shift
42 key A shift
43 print play
60 ldown 150 170
61 key U shift
70 key Right
100 key Escape"
golden devkeys
hasnt devkeys 'key 19 posts the menu'
has devkeys 'key 27 posts the menu'
has devkeys 'devkey 27 no row'

# The play commands outside their sender's condition change nothing; inside
# it they act.
run commands --play 2:4 --ticks 140 -e "5 print play
6 post PLAYCMD_MENUITEM 45241
6 post PLAYCMD_MENUITEM 44094
6 post PLAYCMD_PASS
6 post PLAYCMD_CHANCE
12 print play
$START
40 post PLAYCMD_MAILMONEY 0
42 print play
43 post PLAYCMD_MAILMONEY 500
43 post PLAYCMD_MAILLOSS 200
47 print play
50 post PLAYCMD_CHANCE
60 post PLAYCMD_MENUITEM 45241"
golden commands
has commands 'command 42053 45241 refused: not in play'
has commands 'command 42053 44094 refused: not in career play'
has commands 'command 44204 0 refused: not in play'
has commands 'command 45247 0 refused: no plot selected'
has commands '12 @[0-9]* play money 75000 materials 750 workers 3 '
has commands '42 @[0-9]* play money 75000 '
has commands '47 @[0-9]* play money 75300 '
has commands 'sound start GAME_MONEYADD'

# The gift and rating signs and the ambient sound on and off by command.
run signcmds --play 2:4 --ticks 160 -e "$START
30 post PLAYCMD_GIFTSIGN
60 sign end
70 post PLAYCMD_RATESIGN
100 post PLAYCMD_AMBIENT
140 post PLAYCMD_AMBIENT"
has signcmds 'handled 45235 by PLAY'
has signcmds '@[0-9]* signs StartSign 4 0$'
has signcmds 'handled 45253 by PLAY'
has signcmds '@[0-9]* signs StartSign 5 500$'
has signcmds 'handled 44233 by PLAY'
grep -q '^101 @[0-9]* sound fade [A-Z_0-9]* vol 0 ms 250 stop 1' "$t/signcmds.raw" ||
    fail "signcmds: the track does not fade out"
grep -q '^141 @[0-9]* sound fade [A-Z_0-9]* vol [1-9][0-9]* ms 250 stop 0' "$t/signcmds.raw" ||
    fail "signcmds: the track does not fade in"

# A chance card from the selected plot: the mail dialog opens over play,
# its answer adds the card's money.
run mailcard --play 2:4 --ticks 200 -e "$START
40 ldown 150 170
40 lup 150 170
50 post PLAYCMD_CHANCE
150 ldown 512 384
150 lup 512 384
195 print play"
golden mailcard
has mailcard '51 state push 48 MAIL'
has mailcard 'mail opened money 200 '
has mailcard 'post 45248 200'
has mailcard '195 @[0-9]* play money 75200 '

# 44205 fails the level outside play too.
run fail --play 2:4 --ticks 20 -e "5 post PLAYCMD_FAIL"
has fail ' substate 8$'

# The skip-tutorial box answered Yes on a level that is not a tutorial.
run skip --play 2:4 --ticks 60 -e "$START
40 post PLAYCMD_SKIPTUTORIAL
45 key Return"
has skip 'refused: not a tutorial level'
hasnt skip 'command 42023 46'
}
tv_games "$TV" body
echo ok
