#!/bin/sh
# tvtool game with the score screens over a fixture table (boards 1 and 3):
# 42069 from the title shows the table at once (golden), a tab click shows
# board 3 (golden), board 2 says it has no scores (golden), Return goes back
# to the title; an endless game that ends
# brings the name entry: the profile's name with its blinking cursor, typing
# and backspace (golden), OK, then the table with the finished game's row
# and its place highlighted (golden) and the game in the settings; after a
# cheat the cheater box (golden) and no entry. $1 tvtool, $2 the data
# folder, $3 the goldens. TV_UPDATE_GOLDEN=1 writes the pictures instead.
. "$(dirname "$0")/../../support/script.sh"
. "$(dirname "$0")/../../support/golden.sh"
TV=$1 DATA=$2 GOLD=$3
same() { tv_golden "$1" "$GOLD/$2" || fail "$2 differs"; }
add() { "$TV" scores add --home "$t/$1" "$@" >/dev/null; }
fixture() {
    h=$1
    shift
    "$TV" scores add --home "$t/$h" --board 1 --name Ann --time 3725000 --workers 3 --farmers 1 \
        --materials 1200 --guid f1 >/dev/null
    "$TV" scores add --home "$t/$h" --board 1 --name "Bo Brightwater" --time 65999 --workers 12 \
        --farmers 4 --materials 98765 --guid f2 >/dev/null
    "$TV" scores add --home "$t/$h" --board 3 --name Cy --time 600000 --workers 5 --farmers 2 \
        --materials 40 --guid f3 >/dev/null
}

# From the title: the table at once, no box; tab 3; the empty tab 2; Return
# to the title.
fixture a
out=$("$TV" game --data "$DATA" --home "$t/a" --ticks 120 --trace --out "$t/a/o" --shot 60 \
    --shot 80 --shot 95 -e "10 key Space
30 post GAMECMD_SCORENAME
70 click SCORESCMD_TAB_FIRST+2
85 click SCORESCMD_TAB_FIRST+1
100 key Return")
echo "$out" | grep -qx '3[0-9] state push 8 SCORENAME' || fail "no push: $out"
echo "$out" | grep -qx '3[0-9] state pop 8 SCORENAME' || fail "no pop"
echo "$out" | grep -qx '3[0-9] state set 9 SCORES' || fail "no table"
echo "$out" | grep -q 'handled 6303 by' && fail "a tab is not handled"
echo "$out" | grep -qx '100 state set 3 TITLE' || fail "Return: no title"
same "$t/a/o/tick0060.png" scores_board1.png
same "$t/a/o/tick0080.png" scores_board3.png
same "$t/a/o/tick0095.png" scores_board2_empty.png

# An endless game on map 1 ends (as the play transcripts end it) and the
# name entry comes up with the profile's name; typing, backspace, OK.
endless() {
    echo "40 earn 1000000
40 build 0 26 1
40 build 1 26 1
40 build 3 26 1
40 build 5 26 1
520 post SIGNCMD_PASS_CONTINUE"
}
fixture e
"$TV" profile print --home "$t/e" >/dev/null
out=$("$TV" game --data "$DATA" --home "$t/e" --play 5:1:endless --ticks 700 --trace \
    --out "$t/e/o" --shot 612 --shot 680 -e "$(endless)
600 type Dee
601 key Delete
602 type an
640 click MSGBOX_OK")
echo "$out" | grep -qx '58[0-9] state push 8 SCORENAME' || fail "no name entry: $out"
echo "$out" | grep -q 'command 42066 42032' || fail "no OK"
echo "$out" | grep -qx '64[0-9] state set 9 SCORES' || fail "no table after OK"
same "$t/e/o/tick0612.png" score_name_typing.png
same "$t/e/o/tick0680.png" scores_last_game.png
"$TV" scores print --home "$t/e" --board 1 | grep -q '^ 1 Dean | time 00:00 (450 ms)' ||
    fail "not entered: $("$TV" scores print --home "$t/e" --board 1)"
"$TV" profile print --home "$t/e" | grep -q 'Dean' || fail "the profile keeps no name"

# A cheat in the game: the cheater box, OK enters nothing.
fixture c
out=$("$TV" game --data "$DATA" --home "$t/c" --play 5:1:endless --ticks 680 --trace \
    --out "$t/c/o" --shot 612 -e "$(endless)
100 key Q Q
101 key X X
102 key M M
103 key O O
104 key N N
105 key E E
106 key Y Y
107 key S S
600 type Dee
640 key Return")
echo "$out" | grep -qx '[0-9]* command 45245 0' || fail "no cheat"
echo "$out" | grep -qx '64[0-9] state set 9 SCORES' || fail "no table after the box"
same "$t/c/o/tick0612.png" score_name_cheater.png
# Its words are dark on the light paper: no white (blue above the paper's)
# in the title and the body above the OK button.
white=$(convert "$t/c/o/tick0612.png" -crop 500x240+262+258 -channel B -separate +channel \
    -threshold 94% -format '%[fx:round(mean*w*h)]' info:)
[ "$white" = 0 ] || fail "the cheater box has $white white pixels of text on its light paper"
"$TV" scores print --home "$t/c" --board 1 | grep -qx '\[casual_1\] 2 entries' || fail "entered"
exit 0
