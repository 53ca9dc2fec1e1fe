#!/bin/sh
# tvtool game --play: levels from the reset through the intro, play, the win
# or the loss, the earnings and the pass, against transcripts (the trace and
# the sound log without the quiet snapshots, the ambient birds and the ends
# of sounds, which the mixer sees in its own time); the win
# delays, the jobs and the trouble that hold a win, the sub-states without an
# entry, and the two mended faults; the screen at the intro and in play.
# $1 tvtool, $2 the data folder, $3 the goldens. TV_UPDATE_GOLDEN=1 writes
# the transcripts instead of comparing them.
set -e
. "$(dirname "$0")/../../support/golden.sh"
t=$(mktemp -d)
[ -n "$TV_SOFT" ] || trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2 GOLD=$3/play PICS=$3
. "$(dirname "$0")/../../support/games.sh"
# run NAME ARGS...: the filtered transcript in $t/NAME.txt.
run() {
    name=$1; shift
    if [ "$pass" = gather ]; then
        tv_gather "$t/$name.raw" --data "$DATA" --home "$t/home-$name" --trace --sound-log "$@"
        return
    fi
    grep -v -e ' snapshot quiet$' -e 'BIRDS' -e ' sound end ' -e ' sound unload ' "$t/$name.raw" \
        >"$t/$name.txt"
}
golden() { [ "$pass" = gather ] || tv_golden "$t/$1.txt" "$GOLD/$1.txt" || fail "$1 transcript"; }
has() { [ "$pass" = gather ] || grep -qx -- "$2" "$t/$1.txt" || fail "$1: no line '$2'"; }
hasnt() { [ "$pass" = gather ] || ! grep -q -- "$2" "$t/$1.txt" || fail "$1: a line '$2'"; }
body() {
# Level 4's goals: the Farmhouse (model 2) and $5,000 of rent.
WIN4="build 9 2 1
TICK build 6 6 1
TICK build 0 6 1
TICK build 1 6 1"
win4() { echo "$WIN4" | sed "1s/^/$1 /; s/^TICK /$1 /"; }
# Level 5's, the last of its city: three Farmhouses and $6,000 of rent.
win5() {
    for p in "9 2" "6 2" "0 2" "1 6" "5 6" "3 6"; do echo "$1 build $p 1"; done
}

# A career level from the reset through the intro, play, the win, the
# earnings and the pass into the next level's reset.
run career --play 2:4 --ticks 800 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
$(win4 50)
60 print play
120 print play
700 post SIGNCMD_PASS_CONTINUE"
golden career
# The level's clocks stand once it is won; the ambient birds each once
# before a repeat.
[ "$(grep -c '^[0-9]* @[0-9]* play leveltime 525 timer 479475 done 1 ' "$t/career.txt")" = 2 ] ||
    fail "career: the clocks moved after the win"
[ "$(grep -o 'sound start [A-Z]*BIRDS' "$t/career.raw" | head -3 | sort -u | wc -l)" = 3 ] ||
    fail "career: a bird track again before the others"

# The tutorial: no earnings and no jingle, the skip button, rated expert.
run tutorial --play 2:1 --ticks 850 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
50 build 6 0 1
50 build 5 0 1
50 construct 6 1
50 construct 5 1"
golden tutorial
hasnt tutorial 'GOALSCOMPLETED'
hasnt tutorial '@[0-9]* substate 6$'
# The level started again: the last start's skip button goes at once (not
# fading over the new start) and the new start makes its own, one on screen.
run skip --play 2:1 --ticks 80 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
40 post PLAYCMD_SETSUBSTATE 1
41 post PLAYCMD_SETSUBSTATE 10
60 print bar"
[ "$(grep -c 'skip-tutorial button added' "$t/skip.txt")" = 2 ] || fail "skip: not one button a start"
[ "$(grep -c '^60 .* PLAY_BUTTONS_SKIPENTIRETUTORIAL ' "$t/skip.txt")" = 1 ] || fail "skip: two buttons"
has skip '42 @1125 substate 10'

# A bonus level has the earnings and the jingle.
run bonus --play 7:1 --ticks 1450 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
50 build 6 0 1
50 build 5 0 1
50 construct 6 1
50 construct 5 1"
golden bonus
grep -q ' sound start GAME_GOALSCOMPLETED ' "$t/bonus.txt" || fail "bonus: no jingle"
grep -q '@[0-9]* substate 6$' "$t/bonus.txt" || fail "bonus: no earnings"

# Endless: the greeting, then the pass sign's Continue ends the game up to
# the score-name request.
run endless --play 5:1:endless --ticks 650 -e "40 earn 1000000
40 build 0 26 1
40 build 1 26 1
40 build 3 26 1
40 build 5 26 1
520 post SIGNCMD_PASS_CONTINUE"
golden endless

# A loss by the timer: the fail sign, no win afterwards.
run loss --play 2:4 --ticks 200 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
40 timer 1000
150 build 9 2 1"
has loss '79 @2025 loss'
has loss '79 @2025 substate 8'
has loss '79 @2025 signs StartSign 2 500'
hasnt loss ' win$'

# A win and the timer's end in one frame (a timer below the frame's delta
# ends at 0): the win.
run both --play 2:4 --ticks 120 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
40 timer 10
$(win4 40)
41 print play"
has both '40 @1050 win'
grep -q '^41 @[0-9]* play leveltime [0-9]* timer 0 done 1 ' "$t/both.txt" || fail "both: timer"
hasnt both ' loss$'

# The win delay: the mayor's short line, and a very long one cut to 5000 ms
# (250 more to its end) while the foreman's ends 250 ms from the win.
run short --play 2:4 --ticks 200 --person-log -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
50 talk mayor 1000
$(win4 50)"
has short '50 1300 mayor line TestMayor start 1675 stop 2275'
has short '50 @1300 schedule substate 5 at 2775'
run long --play 2:4 --ticks 300 --person-log -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
50 talk mayor 60000
50 talk foreman 60000
$(win4 50)"
has long '50 1300 mayor line TestMayor start 1675 stop 6550'
has long '50 1300 foreman line TestForeman start 1675 stop 1550'
has long '50 @1300 schedule substate 5 at 6300'

# A running job holds sub-state 5 until it ends; without one 5 lasts 3100 ms.
run job --play 2:4 --ticks 600 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
45 build 10 0 1
45 construct 10 1
$(win4 50)"
has job '56 @1400 substate 5'
has job '297 @7475 schedule substate 6 at 7575'
has career '56 @1400 substate 5'
has career '56 @1450 schedule substate 6 at 4500'

# Trouble on a player house holds the win; on a farm it does not.
run trouble --play 2:4 --ticks 200 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
$(win4 50)
50 state 6 1
100 state 6 0"
hasnt trouble '^5[0-9] .* win$'
has trouble '100 @2550 win'
run farm --play 2:4 --ticks 120 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
$(win4 50)
50 build 10 42 1
50 state 10 20"
has farm '50 @1300 win'

# 3 and 4 have no entry: no sub-state, and the frame's tests stand still.
run three --play 2:4 --ticks 120 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 3
$(win4 50)
60 post PLAYCMD_SETSUBSTATE 4"
has three '11 @275 substate 3 refused'
has three '61 @1525 substate 4 refused'
hasnt three ' win$'

# Leaving 6 before the earnings finished fades the jingle out.
run early --play 2:4 --ticks 300 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
$(win4 50)
200 post PLAYCMD_NEXTLEVEL"
has early '201 @5025 sound fade GAME_GOALSCOMPLETED vol 65 ms 500 stop 1'
has early '201 @5025 substate 12'

# A restart in the win delay: the old schedule dies with the reset, also
# when its 42021 is already queued behind the restart.
run restart --play 2:4 --ticks 200 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
$(win4 50)
52 post PLAYCMD_SETSUBSTATE 1"
hasnt restart '@[0-9]* substate 5$'
run queued --play 2:4 --ticks 200 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
$(win4 50)
54 post PLAYCMD_SETBARMENU 1
55 post PLAYCMD_SETSUBSTATE 1"
has queued '55 @1425 post 42021 5'
has queued '56 @1425 substate 1'
has queued '57 @1525 ignored substate 5'
hasnt queued '@[0-9]* substate 5$'

# The last level of a city: Continue goes to the globe, sent when the frame
# has ended; the globe comes up.
run globe --play 2:5 --ticks 900 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
$(win5 50)
800 post SIGNCMD_PASS_CONTINUE"
golden globe
# Leaving for another level on the way: the next Init keeps the game (no new
# game values or tips) and starts the advanced level.
run travel --play 2:5 --ticks 860 --tip-log -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
$(win5 50)
800 post PLAYCMD_TRAVEL
805 post GAMECMD_SETSTATE 4"
has travel '806 state set 4 PLAY'
[ "$(grep -c ' tips init$' "$t/travel.txt")" = 1 ] || fail "travel: tips again"
grep -q '^806 @[0-9]* reset level 6 track 2 mode 0$' "$t/travel.txt" || fail "travel: level 6"
grep -q '^806 @[0-9]* substate 9$' "$t/travel.txt" || fail "travel: level 6's sign"

# The screen at the tutorial's intro and in play.
run shot --play 2:1 --ticks 40 --out "$t/s" --shot 5 --shot 35 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10"
[ "$pass" = gather ] || tv_golden "$t/s/tick0005.png" "$PICS/play_intro.png" || fail "intro picture"
[ "$pass" = gather ] || tv_golden "$t/s/tick0035.png" "$PICS/play_screen.png" || fail "play picture"
}
tv_games "$TV" body
exit 0
