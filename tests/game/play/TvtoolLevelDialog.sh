#!/bin/sh
# tvtool game with the level dialog pushed over the logo (command 42024 49, as
# the title screen opens it) and the fixture profile: pages 1 and 5 against
# their goldens, a click on a locked row (sound, note, golden), the fades,
# turning pages, choosing rows, what a locked row,
# a row command outside the buttons and input while closing do, the tracks'
# page counts, the title screen's ending and the ending over a level with its
# sign up. $1 tvtool, $2 the data folder, $3 the goldens and the fixture
# settings.
. "$(dirname "$0")/../../support/script.sh"
TV=$1 DATA=$2 GOLD=$3
mkdir -p "$t/h/config/TOVARRA5"
cp "$GOLD/leveldialog.prefs" "$t/h/config/TOVARRA5/TOVARRA5.prefs"
g() { "$TV" game --data "$DATA" --home "$t/h" --trace "$@" 2>"$t/err"; }
# The commands of a run from tick 7 on, one line.
cmds() { grep -E '^[0-9]+ (command|state push|state pop|level)' | grep -v '^[0-6] ' | tr '\n' '|'; }

# Level 0 opens page 1: levels 1 to 3 open (expert, passed, open), 4 and 5
# locked. The fade-in ends 650 ms after the first frame: still running 600 ms
# in, then the picture stands. Row 1 hilited under the mouse.
g --ticks 50 --out "$t/a" --shot 20 --shot 30 --shot 31 --shot 45 -e "5 level 2 0
5 post GAMECMD_PUSHSTATE 49
40 move 330 180" >/dev/null
differ() { if cmp -s "$1" "$2"; then echo "$1 and $2 are the same" >&2; exit 1; fi; }
# TV_UPDATE_GOLDEN=1 writes the pictures instead of comparing them.
same() {
    if [ -n "$TV_UPDATE_GOLDEN" ]; then cp "$1" "$2"; return; fi
    cmp "$1" "$2"
}
differ "$t/a/tick0030.png" "$t/a/tick0031.png"
differ "$t/a/tick0020.png" "$t/a/tick0031.png"
same "$t/a/tick0031.png" "$GOLD/level_dialog_page1.png"
same "$t/a/tick0045.png" "$GOLD/level_dialog_page1_hover.png"

# A click on a locked row plays the bad-click sound and the page says what
# opens that level, under the stamps' key: rows 5, then 4 (golden: level 4's
# note).
g --ticks 60 --sound-log --out "$t/l" --shot 58 -e "5 level 2 1
5 post GAMECMD_PUSHSTATE 49
40 click LEVELDLG_ROW_FIRST+4
50 click LEVELDLG_ROW_FIRST+3" >"$t/l.txt"
[ "$(grep -c 'sound start GAME_BADCLICK' "$t/l.txt")" = 2 ]
grep -q '^40 .*sound start GAME_BADCLICK' "$t/l.txt"
grep -q '^50 .*sound start GAME_BADCLICK' "$t/l.txt"
same "$t/l/tick0058.png" "$GOLD/level_dialog_locked.png"

# Level 23 opens page 5 (21 passed, 22 expert, 23 and 24 open, 25 locked).
g --ticks 40 --out "$t/b" --shot 36 -e "5 level 2 23
5 post GAMECMD_PUSHSTATE 49" >/dev/null
same "$t/b/tick0036.png" "$GOLD/level_dialog_page5.png"

# Page 3 (level 13), next, row 3: level 18. The fade-out: 250 ms, 650 ms,
# 100 ms, then 45228 pops the dialog; the title screen's ending starts the
# game at the level. Escape and a click while closing do nothing.
out=$(g --ticks 94 -e "5 level 2 13
5 post GAMECMD_PUSHSTATE 49
40 click MSGBOX_NEXT
50 click LEVELDLG_ROW_FIRST+2
55 key Escape
60 click LEVELDLG_CLOSE
61 click LEVELDLG_ROW_FIRST
93 level" | cmds)
[ "$out" = "41 command 42034 0|51 command 53203 0|52 command 53401 0|92 command 45228 0|92 state pop 49 LEVEL|93 level 2 18 start 18|94 command 40005 0|" ]

# Clicks on the disabled previous button and on locked row 5 choose
# nothing; a locked row's command chooses its level all the same (the
# disabled button is what keeps a player out): the dialog closes and the
# game starts there.
out=$(g --ticks 100 -e "5 level 2 1
5 post GAMECMD_PUSHSTATE 49
40 click MSGBOX_PREVIOUS
41 click LEVELDLG_ROW_FIRST+4
45 post LEVELDLG_ROW_FIRST+3
95 level" | cmds)
[ "$out" = "46 command 53204 0|48 command 53401 0|88 command 45228 0|88 state pop 49 LEVEL|90 command 40005 0|95 level 2 4 start 4|" ]

# Level 45 and a level past the end open page 9: next disabled, row 1 is 41.
for level in 45 60; do
  out=$(g --ticks 89 -e "5 level 2 $level
5 post GAMECMD_PUSHSTATE 49
40 click MSGBOX_NEXT
45 click LEVELDLG_ROW_FIRST
88 level" | cmds)
  [ "$out" = "46 command 53201 0|47 command 53401 0|87 command 45228 0|87 state pop 49 LEVEL|88 level 2 41 start 41|89 command 40005 0|" ]
done

# Track 7 has two pages: next once, row 1 is level 6. Track 5 has one page.
out=$(g --ticks 89 -e "5 level 7 1
5 post GAMECMD_PUSHSTATE 49
40 click MSGBOX_NEXT
42 click MSGBOX_NEXT
45 click LEVELDLG_ROW_FIRST
88 level" | cmds)
[ "$out" = "41 command 42034 0|46 command 53201 0|47 command 53401 0|87 command 45228 0|87 state pop 49 LEVEL|88 level 7 6 start 6|89 command 40005 0|" ]
out=$(g --ticks 89 -e "5 level 5 3
5 post GAMECMD_PUSHSTATE 49
40 click MSGBOX_NEXT
45 click LEVELDLG_ROW_FIRST
88 level" | cmds)
[ "$out" = "46 command 53201 0|47 command 53401 0|87 command 45228 0|87 state pop 49 LEVEL|88 level 5 1 start 1|89 command 40005 0|" ]

# Over a level with its start sign up: the sign takes the transition as its
# final command and goes at once (the level is dark under the dialog by
# then), and the play state starts level 2. The bar ignores the mouse while
# the dialog is up.
g --ticks 140 -e "5 play 2:5
20 post GAMECMD_PUSHSTATE 49
60 click LEVELDLG_ROW_FIRST+1" >"$t/out"
out=$(grep -E -e 'bar (Set|Clear)IgnoreMouseEvents|signs (SetFinalCommand|EndSign|RemoveSignNow)' \
  -e 'command 43034|substate 12|reset level' "$t/out" |
  grep -v '^[0-9] \|^1[0-9] ' | sed 's/ @[0-9]*//' | tr '\n' '|')
[ "$out" = "21 bar SetIgnoreMouseEvents|102 bar ClearIgnoreMouseEvents|102 signs SetFinalCommand 43034 12|102 signs RemoveSignNow|104 command 43034 12|104 substate 12|104 reset level 2 track 2 mode 0|" ]

# A dialog already pushed: the level dialog is refused.
out=$(g --ticks 30 -e "5 dialog ok
10 post GAMECMD_PUSHSTATE 49" | grep -e 'dialog' -e 'state push' -e 'command 42024' | tr '\n' '|')
[ "$out" = "5 state push 5 MESSAGEBOX|5 dialog 42064 opened game time 175|11 command 42024 49|" ]
exit 0
