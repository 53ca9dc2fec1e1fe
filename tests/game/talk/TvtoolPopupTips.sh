#!/bin/sh
# tvtool game: the popup tips through the runner's tip lines. The sign from a
# request: its place each frame and its sounds, the 650 ms guard, dismissed
# by a click, by OK and by disable (the profile's flag), requests refused
# while one shows or tips are off; the dialog in several directions
# (goldens), its 1500 ms click guard, resume by a stray click, by Return and
# disable by its button, a missing frame pushing nothing; the hint sprite
# beside its point; tip 1 marked shown.
# $1 tvtool, $2 the data folder, $3 the goldens.
# TV_UPDATE_GOLDEN=1 writes the goldens instead of comparing them.
set -e
. "$(dirname "$0")/../../support/golden.sh"
t=$(mktemp -d)
[ -n "$TV_SOFT" ] || trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2 GOLD=$3/popuptips
fail() { echo "FAIL: $*"; [ -n "$TV_SOFT" ] || exit 1; }
run() {
    name=$1; shift
    "$TV" game --data "$DATA" --home "$t/h-$name" --trace --sound-log "$@" >"$t/$name.raw" \
        2>/dev/null || true
    grep -e ' tip ' -e 'sound start GAME_POPUPTIP' -e 'sound start GAME_DIALOGPOPUP' \
        -e 'state push 28' -e 'state pop 28' -e 'command 4410' -e 'command 4406' \
        -e 'command 45' "$t/$name.raw" | grep -v 'command 45223' >"$t/$name.txt" || true
}
golden() { tv_golden "$t/$1.txt" "$GOLD/$1.txt" || fail "$1 transcript"; }
picture() { tv_golden "$t/$1/$2" "$GOLD/$3" || fail "$1: $2 differs from $3"; }
has() { grep -q -- "$2" "$t/$1.txt" || fail "$1: no line '$2'"; }
hasnt() { ! grep -q -- "$2" "$t/$1.txt" || fail "$1: a line '$2'"; }
START="10 sign end
10 post PLAYCMD_SETSUBSTATE 10"

# The sign: requested at tick 40 for 500 ms on; clicks before and after the
# guard; a second request while it shows is refused. Clicks that close a tip
# land on a point (the sign, or anywhere off the dialog), no control.
run sign --play 2:4 --ticks 180 -e "$START
40 tiprequest 1 0 0 5 500
50 tiprequest 1 0 0 5 100
104 ldown 600 400
104 lup 600 400
132 ldown 600 400
132 lup 600 400"
golden sign
has sign 'tip request 1 taken'
has sign 'tip request 1 refused'
has sign 'tip profile tips off 0 tip 1 shown 1'

# OK and disable fade it out; the profile's flag; no request once off.
run signok --play 2:4 --ticks 160 -e "$START
40 tiprequest 1 0 0 5 100
100 command PLAYCMD_POPUPTIPOK"
has signok 'command 45104'
has signok 'tip sign at 200,287 state 19026'
hasnt signok 'state 18013'
has signok 'tip profile tips off 0 tip 1 shown 1'
run signoff --play 2:4 --ticks 160 -e "$START
40 tiprequest 1 0 0 5 100
100 command PLAYCMD_POPUPTIPOFF
140 tiprequest 2 0 0 5 100"
has signoff 'tip profile tips off 1 tip 1 shown 1'
has signoff 'tip request 2 refused'

# The dialog of tip 1 (direction 5), and its pointer in three directions.
run dialog --play 2:4 --ticks 220 --out "$t/dialog" --shot 45 --shot 115 --shot 195 -e "$START
40 tipset 1 512 300 3
40 command PLAYCMD_POPUPTIPDIALOG
50 ldown 900 100
50 lup 900 100
100 key Return
110 tipdialog 700 600 99 40 40
120 ldown 10 10
120 lup 10 10
180 ldown 10 10
180 lup 10 10
190 tipdialog 300 200 7"
golden dialog
picture dialog tick0045.png dialog_tip1.png
picture dialog tick0115.png dialog_dir3.png
picture dialog tick0195.png dialog_dir7.png

# A missing frame pushes nothing; the disable button does nothing within the
# guard and switches tips off after it.
run dialogoff --play 2:4 --ticks 180 -e "$START
40 tipdialog 500 300 0
50 tipdialog 500 300 8
60 click POPUPTIP_CMD_DISABLE
120 click POPUPTIP_CMD_DISABLE"
has dialogoff 'tip dialog up dir 8 point 500,300'
has dialogoff 'tip dialog closed by 44067'
has dialogoff 'tip profile tips off 1'
hasnt dialogoff 'dir 0'

# The hint sprite beside its point.
run hint --play 2:4 --ticks 80 -e "$START
40 tipset 1 500 300 3
40 command PLAYCMD_POPUPTIPSPRITE
50 tipset 0 500 300 3
50 command PLAYCMD_POPUPTIPSPRITE"
has hint 'tip hint at 560,324'
has hint 'tip profile tips off 0 tip 1 shown 1'
echo ok
