#!/bin/sh
# tvtool game with the player list and player name dialogs over the logo:
# the list of three against its golden, the name dialog typing against its
# golden, the answers in the trace, the profiles that result, double clicks
# either side of the limit, Escape after a click, the 18th character, a blank
# name and an existing name in other letter case. $1 tvtool, $2 the data
# folder, $3 the goldens.
. "$(dirname "$0")/../../support/script.sh"
. "$(dirname "$0")/../../support/golden.sh"
TV=$1 DATA=$2 GOLD=$3
g() { home=$1; shift; "$TV" game --data "$DATA" --home "$t/$home" --trace "$@"; }
current() { "$TV" profile print --home "$t/$1" | grep '^current '; }
names() { "$TV" profile print --home "$t/$1" | sed -n 's/^\[User[0-9]\] Name = //p' | tr '\n' ','; }

# New from the list, then a name typed with Return: the answers, the new
# profile current, the settings private.
out=$(g a --ticks 60 --out "$t/a" --shot 47 -e "20 post GAMECMD_PUSHSTATE 30
31 click USERLIST_NEW
40 post GAMECMD_PUSHSTATE 29
45 type Ann Lee
50 key Return")
echo "$out" | grep -qx '21 state push 30 USERLIST'
echo "$out" | grep -qx '33 command 44074 44073'
echo "$out" | grep -qx '53 command 44069 44070'
tv_golden "$t/a/tick0047.png" "$GOLD/user_name_typing.png"
[ "$(current a)" = 'current 1 Ann Lee' ]
[ "$(stat -c %a "$t/a/config/TOVARRA5/TOVARRA5.prefs")" = 600 ]

# A third profile; the list of three with the current one white.
g a --ticks 40 --out "$t/b" --shot 35 -e "10 post GAMECMD_PUSHSTATE 29
15 type Bo
16 key Return
30 post GAMECMD_PUSHSTATE 30" >/dev/null
tv_golden "$t/b/tick0035.png" "$GOLD/user_list_three.png"
[ "$(names a)" = 'Guest,Ann Lee,Bo,' ]

# Two clicks on the first profile 75 ms apart: OK; 425 ms apart: two
# selections, the list stays open (the Accept flash starts once).
out=$(g a --ticks 40 -e "10 post GAMECMD_PUSHSTATE 30
20 click USERLIST_USER_FIRST
23 click USERLIST_USER_FIRST")
echo "$out" | grep -qx '2[4-8] command 44074 42032'
[ "$(current a)" = 'current 0 Guest' ]
out=$(g a --ticks 40 -e "10 post GAMECMD_PUSHSTATE 30
20 click USERLIST_USER_FIRST+1
37 click USERLIST_USER_FIRST+1")
! echo "$out" | grep -q 'command 44074'
# Escape after a click: cancelled, the clicked profile current.
out=$(g a --ticks 40 -e "10 post GAMECMD_PUSHSTATE 30
20 click USERLIST_USER_FIRST+2
30 key Escape")
echo "$out" | grep -qx '3[1-3] command 44074 42033'
[ "$(current a)" = 'current 2 Bo' ]

# The 18th character and those above 126 are not taken; a blank name
# answers cancel; an existing name in other case selects that profile.
g a --ticks 40 -e "10 post GAMECMD_PUSHSTATE 29
15 type abcdefghijklmnopqrst
17 key Return" >/dev/null
[ "$(current a)" = 'current 3 abcdefghijklmnopq' ]
g a --ticks 40 -e "10 post GAMECMD_PUSHSTATE 29
15 type Cy
16 key A 200
17 key Return" >/dev/null
[ "$(current a)" = 'current 4 Cy' ]
out=$(g a --ticks 40 -e "10 post GAMECMD_PUSHSTATE 29
15 key Space
16 key Space
17 key Return")
echo "$out" | grep -q 'command 44069 42033'
out=$(g a --ticks 40 -e "10 post GAMECMD_PUSHSTATE 29
15 type ANN LEE
16 key Return")
echo "$out" | grep -q 'command 44069 44070'
[ "$(current a)" = 'current 1 Ann Lee' ]
[ "$(names a)" = 'Guest,Ann Lee,Bo,abcdefghijklmnopq,Cy,' ]

# A relative home is taken from the current folder, not left to the real
# user's settings.
(cd "$t" && "$TV" game --data "$DATA" --home rel/h --ticks 20 -e "10 post GAMECMD_PUSHSTATE 29
12 type Cy
13 key Return" >/dev/null)
[ "$(names rel/h)" = 'Guest,Cy,' ]
exit 0
