#!/bin/sh
# tvtool game with message boxes over the logo: the OK, Yes/No and About
# boxes against the goldens, an unknown header set shown with the default
# one, the frame intact after many hover moves, keys and clicks that close
# them, a click queued before the build handled after it, the game clock
# put back after a long stay, and a screen set while a box is up in a level.
# $1 tvtool, $2 the data folder, $3 the goldens.
. "$(dirname "$0")/../../support/script.sh"
. "$(dirname "$0")/../../support/golden.sh"
g() { name=$1; shift; "$TV" game --data "$DATA" --home "$t/h" --out "$t/$name" "$@"; }
TV=$1 DATA=$2 GOLD=$3

# The OK box; Return closes it with OK.
out=$(g ok --ticks 40 --shot 25 -e "20 dialog ok
30 key Return")
echo "$out" | grep -qx '20 dialog 42064 opened game time [0-9]*'
echo "$out" | grep -q '^3[0-9] dialog 42064 closed by 42032 '
tv_golden "$t/ok/tick0025.png" "$GOLD/dialog_ok.png"

# An unknown header set: the default header; a click on OK closes it.
out=$(g hdr --ticks 40 --shot 25 -e "20 dialog ok image:NO_SUCH_SET
31 click MSGBOX_OK")
tv_golden "$t/hdr/tick0025.png" "$GOLD/dialog_ok.png"
echo "$out" | grep -q '^3[0-9] dialog 42064 closed by 42032 '

# Yes/No with a text title; the lower-case n answers No.
out=$(g yn --ticks 40 --shot 25 -e "20 dialog yesno title:Reset_records?
30 key N")
tv_golden "$t/yn/tick0025.png" "$GOLD/dialog_yesno_title.png"
echo "$out" | grep -q '^3[0-9] dialog 42064 closed by 42037 '

# The About box in two columns; Escape is OK.
out=$(g about --ticks 40 --shot 25 -e "20 dialog about
30 key Escape")
tv_golden "$t/about/tick0025.png" "$GOLD/dialog_about.png"
echo "$out" | grep -q '^3[0-9] dialog 42064 closed by 42032 '

# Forty moves onto the button and off again leave the box as it was.
moves=$(i=21; while [ $i -le 60 ]; do
  if [ $((i % 2)) -eq 1 ]; then echo "$i move 512 529"; else echo "$i move 100 100"; fi
  i=$((i + 1)); done)
out=$(g hover --ticks 70 --shot 62 -e "20 dialog ok
$moves
65 key Space")
tv_golden "$t/hover/tick0062.png" "$GOLD/dialog_ok.png"
echo "$out" | grep -q '^6[0-9] dialog 42064 closed by 42032 '

# A click queued before the box is built reaches its button afterwards: at
# a fixed point, OK's place, as no control shows yet to be named.
g early --ticks 30 -e "20 ldown 512 529
20 lup 512 529
20 dialog ok" | grep -q '^2[0-9] dialog 42064 closed by 42032 '

# A long stay does not count: the clock is put back (a frame or two run
# after the close).
line=$(g long --ticks 320 -e "20 dialog ok
300 key Return" | grep 'closed by')
now=$(echo "$line" | sed 's/.*game time \([0-9]*\) .*/\1/')
opened=$(echo "$line" | sed 's/.*opened at \([0-9]*\))/\1/')
[ $((now - opened)) -le 50 ]

# The title set (as a sign's MAIN MENU does) just after the game menu opened
# in a level ends the menu and the level: the title's box opens, and the next
# level has its QUIT dialog.
out=$(g change --play 2:4 --trace --ticks 140 -e "10 sign end
30 key Escape
31 post GAMECMD_SETSTATE 3
60 dialog ok
65 key Return
80 post GAMECMD_NEWGAME
130 post PLAYCMD_QUITDIALOG")
echo "$out" | grep -q '^3[0-9] state push 6 MENU' || fail "change: the game menu did not open"
echo "$out" | grep -q '^60 dialog 42064 opened' || fail "change: the title's box refused"
echo "$out" | grep -q '^13[0-9] state push 25 QUIT' || fail "change: no QUIT dialog in the next level"

# A second box while one is up opens nothing; a bad line is refused.
g two --ticks 30 -e "20 dialog ok
21 dialog yesno" | grep -q '^21 dialog 42064 not opened'
if g bad --ticks 5 -e "3 dialog maybe" >/dev/null 2>&1; then exit 1; fi
exit 0
