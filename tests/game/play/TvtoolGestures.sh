#!/bin/sh
# tvtool game: gestures a player makes meaning one thing, each with what
# must come of it. A button that sells, lists or demolishes takes no press
# for a moment after its menu came or after a press on a grey button, so a
# click meant for what stood there before gives nothing away; the house
# menu keeps each action on its spot on every level; a control come under
# a resting pointer takes no press on any screen change; a lost level
# opens no game menu; a slider dragged past its end reaches it.
# $1 tvtool, $2 the data folder. The clicks are points, not names: a gesture
# is a press on a spot, whatever stands there by then.
. "$(dirname "$0")/../../support/script.sh"
TV=$1 DATA=$2
# run NAME TICKS SCRIPT [OPTIONS]: the transcript in $t/NAME.txt.
run() {
    name=$1 ticks=$2 script=$3
    shift 3
    "$TV" game --data "$DATA" --home "$t/h-$name" --ticks "$ticks" --trace "$@" -e "$script" \
        >"$t/$name.txt" 2>&1 || fail "$name: the run failed"
}
has() { grep -q -- "$2" "$t/$1.txt" || fail "$1: no line '$2'"; }
hasnt() { ! grep -q -- "$2" "$t/$1.txt" || fail "$1: a line '$2'"; }
START="10 sign end
10 post PLAYCMD_SETSUBSTATE 10"

# UPGRADE grey (plot 6 at its last upgrade): its refusal, then a click where
# the first upgrade would stand (on SELL) 0.375 s later lists nothing; a
# click on SELL of its own, once the moment has passed, lists the house.
run grey-then-sell 140 "$START
40 plot 6 level 3
41 ldown 610 330
41 lup 610 330
60 move 573 694
70 ldown 573 694
70 lup 573 694
80 move 460 694
85 ldown 460 694
85 lup 460 694
100 print plots
120 move 489 694
121 ldown 489 694
121 lup 489 694
130 print plots" --play 2:4
has grey-then-sell '^85 @[0-9]* click 460,694 gui$'
hasnt grey-then-sell '^86 command 3025 '
has grey-then-sell '^122 command 3025 '
[ "$(grep -c '^plot 6 .* owner 1 state 0 ' "$t/grey-then-sell.txt")" = 1 ] ||
    fail "grey-then-sell: plot 6 listed by the click meant for an upgrade"
has grey-then-sell '^plot 6 .* owner 1 state 3 '

# An offer comes for the listed house while the pointer goes to UPGRADE:
# the offer menu replaces the house menu, and the click 75 ms later, on
# ACCEPT, sells nothing; ACCEPT pressed a second later sells the house.
run offer-replaces-menu 120 "5 post PLAYCMD_DEVMODE
$START
20 state 6 3
40 ldown 610 330
40 lup 610 330
50 move 560 694
60 key v
62 move 573 694
63 ldown 573 694
63 lup 573 694
80 print plots
100 move 592 694
101 ldown 592 694
101 lup 592 694
110 print plots" --play 2:4
has offer-replaces-menu '^60 @[0-9]* bar SetMenu 18$'
has offer-replaces-menu '^63 @[0-9]* click 573,694 gui$'
hasnt offer-replaces-menu '^64 command 3351 '
has offer-replaces-menu '^plot 6 .* owner 1 state 7 '
has offer-replaces-menu '^102 command 3351 '
has offer-replaces-menu '^plot 6 .* owner 0 '

# The house menu's actions keep their spots on every level: UPGRADE where
# the early levels have it (573), SELL and DEMOLISH where a player knows
# them, and a click at the usual UPGRADE spot opens the upgrade menu. Each
# row: level, the player's house (its plot and a point on it), then
# spot=button of its row.
for row in "2:4 6 610,330 489=3025 573=3027 657=3028 781=3029" \
    "2:12 7 626,296 489=3025 573=3027 657=3028 741=3035 865=3029" \
    "5:1:endless 7 840,330 405=3030 489=3025 573=3027 657=3028 741=3035 865=3029"; do
    set -- $row
    level=$1 plot=$2 at=$(echo "$3" | tr , ' ')
    shift 3
    name="spots-$(echo "$level" | tr : -)"
    run "$name" 80 "$START
30 plot $plot owner 1
40 ldown $at
40 lup $at
60 print bar
60 move 573 694
70 ldown 573 694
70 lup 573 694" --play "$level"
    for spot in "$@"; do
        x=${spot%=*} id=${spot#*=}
        grep -q "^60 @[0-9]*  *button $id at ($((x - 1)),693)" "$t/$name.txt" ||
            fail "$name: button $id is not at $x"
    done
    has "$name" '^71 command 3027 '
done

# A double click on MENU of the high scores: the title comes, and the second
# press, where PREMIUM now stands under the resting pointer, opens nothing
# (a double click's second goes nowhere on a new screen; this one comes
# late, as after the title's transition); a press after the pointer has
# moved opens PREMIUM.
run scores 180 "60 post GAMECMD_SCORES
100 move 510 728
120 ldown 510 728
120 lup 510 728
122 ldown 510 728
122 lup 510 728
160 move 511 722
170 ldown 511 722
170 lup 511 722"
has scores '^121 state set 3 TITLE$'
hasnt scores '^1[2-5][0-9] state push 58 '
has scores '^171 state push 58 PREMIUM$'

# TIME IS UP: neither Escape nor the MENU button opens the game menu over
# the lost level; the sign's own buttons stay (REPLAY replays).
run lost-menu 260 "$START
40 post PLAYCMD_FAIL
200 key Escape
220 ldown 959 658
220 lup 959 658
240 ldown 512 530
240 lup 512 530" --play 2:4
hasnt lost-menu 'state push 6 MENU'
has lost-menu 'command 40019 0 refused: the level is over'
has lost-menu '^241 command 19506 '

# An options slider dragged past its end in one move goes to the end:
# sound from its knob past the left end, music past the right end, each
# released off the slider; OK keeps both.
run slider 200 "60 post GAMECMD_SCORES
70 post SCORESCMD_MENU
100 post GAMECMD_OPTIONS
130 ldown 634 370
131 move 500 370
132 move 100 372
133 lup 100 372
140 ldown 622 440
141 move 450 440
142 move 990 420
143 lup 990 420
150 ldown 441 502
150 lup 441 502"
grep -q '^Audio:EffectsVolume=0$' "$t/h-slider/config/TOVARRA5/TOVARRA5.prefs" ||
    fail "slider: the sound slider stopped short of its start"
grep -q '^Audio:MusicVolume=100$' "$t/h-slider/config/TOVARRA5/TOVARRA5.prefs" ||
    fail "slider: the music slider stopped short of its end"
exit 0
