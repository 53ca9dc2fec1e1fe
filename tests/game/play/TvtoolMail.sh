#!/bin/sh
# tvtool game with the mail dialog over the logo: a community-chest card from
# the sample deck through its stages, the read stage against the golden, a
# click on OK, the bar ignoring the mouse meanwhile, the money posted after
# the pop; a second opener refused; Return
# during the zoom; a bad line. $1 tvtool, $2 the data folder, $3 the goldens.
. "$(dirname "$0")/../../support/script.sh"
. "$(dirname "$0")/../../support/golden.sh"
TV=$1 DATA=$2 GOLD=$3
g() { name=$1; shift; "$TV" game --data "$DATA" --home "$t/h" --out "$t/$name" --trace "$@"; }

out=$(g chest --ticks 140 --shot 94 -e "20 mail chest 200 500
21 mail chance
95 click MSGBOX_OK" | grep -v '^0 ')
[ "$out" = '20 state push 48 MAIL
20 @550 bar SetIgnoreMouseEvents
20 mail chest opened money 150 "The town hall found an error in your tax return. Collect your refund!" game time 550
21 mail substate 1 game time 575
21 mail chance not opened
45 mail substate 2 game time 1175
75 mail substate 3 game time 1925
96 command 42032 0
96 handled 42032 by MAIL
112 mail substate 4 game time 2850
131 @3350 post 45228 0
132 mail substate 0 game time 3350
133 command 45228 0
133 @3350 bar ClearIgnoreMouseEvents
133 @3350 post 45248 150
133 state pop 48 MAIL
133 handled 45228 by MAIL
134 mail closed game time 3400
135 command 45248 150
ticks 140 state 1 LOGO' ] || fail "chest card: $out"
tv_golden "$t/chest/tick0094.png" "$GOLD/mail_read.png" || fail "read stage picture"

# Return during the zoom: the fade-out follows the 400 ms wait.
out=$(g zoom --ticks 80 -e "20 mail chance
25 key Return" | grep 'mail substate\|command 4')
echo "$out" | grep -q '^2[0-9] mail substate 4 ' && fail "fade-out before the wait: $out"
echo "$out" | grep -q '^4[0-9] mail substate 4 ' || fail "no fade-out: $out"
echo "$out" | grep -q 'command 4524[8] \|command 45265 ' || fail "no money posted: $out"

if g bad --ticks 5 -e "3 mail maybe" >/dev/null 2>&1; then fail "bad line taken"; fi
exit 0
