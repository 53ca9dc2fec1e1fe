#!/bin/sh
# The whole game through tvtool game, by clicks and keys as a player gives
# them: a new player from the logo to the title, a profile typed, Play career,
# the globe, career level 1 with its welcome sign played through the mayor's
# lessons (the rent collected, two Ramblers built through the bar's menus, the
# goals met) to the win, level 2's lessons skipped, the globe again and
# level 4: a house of the player's demolished and a
# Farmhouse built on the lot through the bar's menus, the rest of the rent
# goal from two more Farmhouses (the town runner's build), the win sign,
# Continue into level 5, Save and quit to the desktop once the mayor's first
# line there (an arrow's) is over, the game being kept at quiet moments;
# started again, Play
# career offers Continue and the level goes on where it was; the score table
# from the title. The states passed through are checked, and the title, the
# globe, the level at its start, a bar menu, the win sign and the score table
# against goldens. $1 tvtool, $2 the data folder, $3 the goldens.
# TV_UPDATE_GOLDEN=1 writes the pictures instead of comparing them.
set -e
. "$(dirname "$0")/../../support/golden.sh"
t=$(mktemp -d)
[ -n "$TV_SOFT" ] && echo "kept $t" || trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2 GOLD=$3/story
fail() { echo "FAIL: $*"; [ -n "$TV_SOFT" ] || exit 1; }
# A click on a point: the town's plots and the bar's tabs, which are no controls.
click() { printf '%s ldown %s %s\n%s lup %s %s\n' "$1" "$2" "$3" "$1" "$2" "$3"; }
same() { tv_golden "$1" "$GOLD/$2" || fail "$2 differs"; }
has() { grep -qx -- "$2" "$t/$1.txt" || fail "$1: no line '$2'"; }
hasre() { grep -q -- "$2" "$t/$1.txt" || fail "$1: no line like '$2'"; }
# The states set, pushed and popped, in order, on one line.
states() { sed -n 's/^[0-9]* state \([a-z]*\) \([0-9]*\) .*/\1 \2/p' "$t/$1.txt" | tr '\n' ','; }

# The road: Space skips the logo; Players, New, a name, Return; Play career;
# the globe's Play; level 1's welcome sign, Continue; Space ends the mayor's
# welcome; the tutorial: the money tab (the rent collected), the first lot
# selected, Construct house, Rambler; the money tab again, the second lot,
# Construct house, Rambler; the win; the pass sign's Continue, level 2's sign,
# Continue; Skip tutorial, Yes; the globe's Play; level 4's sign, Continue. In
# level 4: a house of the player's selected, Demolish; Space ends the mayor's
# welcome; the empty lot selected, Construct house, Farmhouse; the job runs to
# its end (Space ends the mayor's hint on doing two jobs at once, so the
# first-house line comes); two more Farmhouses, the win; the win sign's
# Continue, level 5's sign, Continue; Escape, Save and quit, Quit to desktop
# (the game ends at once, saved as it is left).
cat >"$t/road.in" <<END
10 key Space
20 click TITLECMD_CHANGEPROFILE
40 click USERLIST_NEW
55 type Dee
60 key Return
80 click TITLECMD_PLAYCAREER
300 click GLOBECMD_PLAY
400 click SIGNCMD_INTRO_CONTINUE
600 key Space
$(click 1150 120 630)
$(click 1850 380 330)
1950 click BARMENUPLOT_CMD_CONSTRUCTHOUSE
2040 click BARMENUCONSTRUCTHOUSE_CMD_FIRST
$(click 3260 120 630)
$(click 3650 610 330)
4040 click BARMENUPLOT_CMD_CONSTRUCTHOUSE
4090 click BARMENUCONSTRUCTHOUSE_CMD_FIRST
4450 print goals
4570 print goals
5370 click SIGNCMD_PASS_CONTINUE
5470 click SIGNCMD_INTRO_CONTINUE
5570 click PLAYCMD_SKIPTUTORIAL
5590 click MSGBOX_YES
5770 click GLOBECMD_PLAY
5870 click SIGNCMD_INTRO_CONTINUE
$(click 5990 610 350)
6040 click BARMENUHOUSE_CMD_DEMOLISH
6070 key Space
$(click 6620 610 350)
6660 click BARMENUPLOT_CMD_CONSTRUCTHOUSE
6680 click BARMENUCONSTRUCTHOUSE_CMD_FIRST+1
7120 print goals
7220 key Space
7500 print goals
7500 build 9 2 1
7500 build 5 2 1
8000 print goals
8400 click SIGNCMD_PASS_CONTINUE
8500 click SIGNCMD_INTRO_CONTINUE
9040 print play
9040 key Escape
9060 click PLAYMENU_QUIT
9100 click PLAYMENU_QUITTODESKTOP
END
"$TV" game --data "$DATA" --home "$t/h" --trace --person-log --ticks 9240 --out "$t/o" \
    --shot 19 --shot 200 --shot 390 --shot 5360 --shot 6685 --script "$t/road.in" \
    >"$t/road.txt.raw" 2>"$t/road.err" || fail "road: status $?"
grep -v -e ' snapshot' -e ' sound ' "$t/road.txt.raw" >"$t/road.txt"
want='set 18,set 1,set 3,push 30,pop 30,push 29,pop 29,set 46,set 4,push 5,pop 5,set 46,set 4,push 6,pop 6,push 25,pop 25,'
[ "$(states road)" = "$want" ] || fail "road: states $(states road)"
# The globe offers level 1; level 2 follows it; level 4 after the lessons.
hasre road '^302 @[0-9]* reset level 1 track 2 mode 0$'
hasre road '^5[34][0-9][0-9] @[0-9]* reset level 2 track 2 mode 0$'
hasre road '^5772 @[0-9]* reset level 4 track 2 mode 0$'
# The advisors speak: the globe's new game, level 1's lessons in order (the
# second intro said there, level 2 opens with its goals), the first house in
# level 4.
lessons=$(sed -n 's/^[0-9]* [0-9]* mayor line \(Tut[A-Za-z0-9]*\) .*/\1/p' "$t/road.txt" | tr '\n' ' ')
[ "$lessons" = "TutYouOwnHouses TutYouCollectRent TutMoneyMenu TutMoneyMenuGoals TutConstructHouse0 \
TutConstructHouse2 TutConstructHouse4 TutConstructHouse6 TutConstructHouse8 TutUpdatedGoals0 \
TutUpdatedGoals2 TutUpdatedGoals3 TutOnlyOneMoreRambler TutReviewGoals0 " ] ||
    fail "road: lessons $lessons"
hasre road ' mayor line MTVRMAP_NewGame_0 '
hasre road ' mayor line FirstTimeHouse_2 '
# Level 1 by the bar's menus: the money tab twice (the rent collected), the
# lot menu's Construct house and Rambler twice; the goals met, the win.
[ "$(grep -c '^[0-9]* command 3000 0$' "$t/road.txt")" = 2 ] || fail "road: the money tab"
has road '1951 command 3045 0'
has road '2041 command 3061 0'
has road '4091 command 3061 0'
hasre road '^45[0-9][0-9] @[0-9]* win$'
grep '^4570 @[0-9]* goal ' "$t/road.txt" | grep -q unmet && fail "road: level 1's goals unmet"
# Level 4: the house menu, the job, the lot menu, the construct menu.
has road '6041 command 3029 0'
has road '6661 command 3045 0'
has road '6681 command 3062 0'
hasre road '^7120 @[0-9]* goal 1 type 2 unmet Own 1 Farmhouse$'
hasre road '^7500 @[0-9]* goal 1 type 2 met Own 1 Farmhouse$'
hasre road '^7500 @[0-9]* win$'
hasre road '^8000 @[0-9]* goal 2 type 9 met Raise your rent to .5,000 a collection$'
hasre road '^84[0-9][0-9] @[0-9]* reset level 5 track 2 mode 0$'
hasre road '^9040 @[0-9]* play substate 2 level 5 track 2 mode 0 '
hasre road '^ticks 910[12] state 0 Unknown$'
quit=$(sed -n 's/^9040 @[0-9]* play leveltime \([0-9]*\) .*/\1/p' "$t/road.txt")
same "$t/o/tick0019.png" title.png
same "$t/o/tick0200.png" globe.png
same "$t/o/tick0390.png" level_start.png
same "$t/o/tick6685.png" bar_menu.png
same "$t/o/tick5360.png" win.png

# The same road through OpenGL in the game's window (a display needed): the
# same pictures within 2 per channel. The run takes its input from the script
# alone, so other windows on the display do not change it.
rc=0
"$TV" game --backend gl --data "$DATA" --home "$t/hg" --ticks 6690 --out "$t/g" --shot 19 \
    --shot 200 --shot 390 --shot 5360 --shot 6685 --script "$t/road.in" >"$t/gl.txt" 2>&1 || rc=$?
if [ "$rc" = 3 ]; then
    echo "no display or OpenGL context: the OpenGL run is skipped"
else
    [ "$rc" = 0 ] || fail "gl: status $rc: $(tail -3 "$t/gl.txt")"
    for n in 0019 0200 0390 5360 6685; do
        pae=$(compare -metric PAE "$t/o/tick$n.png" "$t/g/tick$n.png" null: 2>&1 || true)
        echo "$pae" | awk '{ gsub(/[()]/, "", $2); exit !($2 * 255 <= 2.001) }' ||
            fail "gl: tick $n differs from memory by $pae"
    done
fi

# Started again: Play career offers Continue; the level goes on at its time.
"$TV" game --data "$DATA" --home "$t/h" --trace --ticks 80 -e "10 key Space
30 click TITLECMD_PLAYCAREER
50 click MODECMD_CONTINUE
60 print play" >"$t/again.txt" 2>"$t/again.err" || fail "again: status $?"
has again '31 state push 27 MODE'
has again '52 command 43042 0'
hasre again '^52 @[0-9]* resumed level 5 substate 2$'
again=$(sed -n 's/^60 @[0-9]* play leveltime \([0-9]*\) .*/\1/p' "$t/again.txt")
[ -n "$quit" ] && [ -n "$again" ] && [ "$again" -ge "$quit" ] && [ "$again" -lt $((quit + 2000)) ] ||
    fail "again: level time $again after $quit"

# The score table from the title.
"$TV" game --data "$DATA" --home "$t/h" --trace --ticks 80 --out "$t/s" --shot 70 -e "10 key Space
30 post GAMECMD_SCORENAME" >"$t/scores.txt" 2>"$t/scores.err" || fail "scores: status $?"
hasre scores '^3[0-9] state set 9 '
same "$t/s/tick0070.png" scores.png

# Endless, open now that the career is past level 3: Play endless, New game,
# map 1's Play; the game ends (the town runner's money and houses), the pass
# sign's Continue, the name entry with the profile's name, typed on, OK; the
# table with the finished game.
cp -a "$t/h" "$t/h2"
"$TV" game --data "$DATA" --home "$t/h" --trace --ticks 800 --out "$t/e" --shot 560 \
    --shot 700 --shot 790 -e "10 key Space
25 click TITLECMD_PLAYENDLESS
50 click MODECMD_NEWENDLESS
80 click ENDLESSCMD_PLAY_FIRST
120 earn 1000000
120 build 0 26 1
120 build 1 26 1
120 build 3 26 1
120 build 5 26 1
600 click SIGNCMD_PASS_CONTINUE
720 type s
740 click MSGBOX_OK" >"$t/endless.txt" 2>"$t/endless.err" || fail "endless: status $?"
want='set 18,set 1,set 3,push 27,pop 27,set 47,set 4,push 8,pop 8,set 9,'
[ "$(states endless)" = "$want" ] || fail "endless: states $(states endless)"
hasre endless '^82 @0 reset level 1 track 5 mode 1$'
has endless '742 command 42066 42032'
same "$t/e/tick0560.png" endless_over.png
same "$t/e/tick0700.png" endless_name.png
same "$t/e/tick0790.png" endless_scores.png
"$TV" scores print --home "$t/h" --board 1 | grep -q '^ 1 Dees | ' ||
    fail "endless: not entered: $("$TV" scores print --home "$t/h" --board 1)"

# A bonus level won: its pass sign, Continue into the next bonus level.
"$TV" game --data "$DATA" --home "$t/h2" --trace --play 7:1 --ticks 1500 --out "$t/b" \
    --shot 1380 -e "100 click SIGNCMD_INTRO_CONTINUE
150 build 6 0 1
150 build 5 0 1
150 construct 6 1
150 construct 5 1
1390 click SIGNCMD_PASS_CONTINUE" >"$t/bonus.txt" 2>"$t/bonus.err" || fail "bonus: status $?"
hasre bonus '^836 @[0-9]* win$'
hasre bonus '^1269 @[0-9]* pass rating [0-9] level time [0-9]*$'
# The next level comes as the sign's fade ends (Continue at 1390).
r=$(sed -n 's/^\([0-9]*\) @[0-9]* reset level 2 track 7 mode 0$/\1/p' "$t/bonus.txt")
[ -n "$r" ] && [ "$r" -gt 1390 ] && [ "$r" -le 1424 ] || fail "bonus: level 2 reset at '$r'"
hasre bonus "^$r @[0-9]* substate 9\$"
same "$t/b/tick1380.png" bonus_pass.png

# Level 5 lost on time: the fail sign; Replay starts the level again.
"$TV" game --data "$DATA" --home "$t/h2" --trace --play 2:5 --ticks 460 --out "$t/l" \
    --shot 390 -e "100 click SIGNCMD_INTRO_CONTINUE
200 timer 1000
400 click SIGNCMD_REPLAY" >"$t/loss.txt" 2>"$t/loss.err" || fail "loss: status $?"
hasre loss '^2[0-9][0-9] @[0-9]* loss$'
hasre loss '^2[0-9][0-9] @[0-9]* signs StartSign 2 500$'
grep -q ' win$' "$t/loss.txt" && fail "loss: a win"
same "$t/l/tick0390.png" loss_sign.png
exit 0
