#!/bin/sh
# tvtool scores on a fresh settings folder: games entered in order with ties,
# a full table that refuses a slower game and lets a faster one in, a posted
# hidden entry that makes room, the time as the table screen writes it, and
# a damaged stored table kept aside. $1 tvtool.
. "$(dirname "$0")/../../support/script.sh"
h="$t/h"

[ "$("$1" scores add --home "$h" --board 2 --name Ann --time 3725000 --workers 3 --guid g1)" = "added place 1" ]
[ "$("$1" scores add --home "$h" --board 2 --name Bo --time 65999 --workers 3 --guid g2)" = "added place 1" ]
[ "$("$1" scores add --home "$h" --board 2 --name Cy --time 65999 --workers 3 --guid g3)" = "added place 2" ]
"$1" scores print --home "$h" --board 2 >"$t/p"
grep -q '^ 1 Bo | time 01:05 (65999 ms)' "$t/p"
grep -q '^ 3 Ann | time 1:02:05 (3725000 ms)' "$t/p"
"$1" scores print --home "$h" --board 2 --raw | grep -q '^name\[1\]=Bo&completiontime\[1\]=65999&'

# 25 entries: a slower game is refused, a faster one takes the last place.
i=3
while [ $i -lt 25 ]; do
  "$1" scores add --home "$h" --board 2 --name "p$i" --time $((100000 + i)) --guid "p$i" >/dev/null
  i=$((i + 1))
done
[ "$("$1" scores add --home "$h" --board 2 --name Slow --time 9999999)" = "refused" ]
[ "$("$1" scores add --home "$h" --board 2 --name Fast --time 1 --guid g4)" = "added place 1" ]
"$1" scores print --home "$h" --board 2 | grep -q '^\[casual_2\] 25 entries'
if "$1" scores print --home "$h" --board 2 | grep -q ' Ann '; then exit 1; fi

# A damaged value loads empty, stays stored, and is copied aside when the
# table is next written.
bad='action=decrypt&type=vekenc1&key=0&data=broken'
XDG_CONFIG_HOME="$h/config" "$1" prefs set Scores casual_3 "$bad"
"$1" scores print --home "$h" --board 3 | grep -qx '\[casual_3\] 0 entries'
[ "$(XDG_CONFIG_HOME="$h/config" "$1" prefs get Scores casual_3)" = "$bad" ]
[ "$("$1" scores add --home "$h" --board 3 --name Di --time 5)" = "added place 1" ]
[ "$(XDG_CONFIG_HOME="$h/config" "$1" prefs get Scores casual_3.bad)" = "$bad" ]
"$1" scores print --home "$h" --board 3 | grep -q '^ 1 Di '
exit 0
