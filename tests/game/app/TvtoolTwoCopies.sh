#!/bin/sh
# Two copies of the game on one settings folder: copy A runs (a level won and
# the settings written after a wait), copy B makes the profile "Bo" meanwhile
# and quits. A's later writes keep Bo, and A's own win stays too.
# $1 tvtool, $2 the data folder.
set -e
t=$(mktemp -d)
a=
trap '[ -n "$a" ] && kill -KILL "$a" 2>/dev/null; rm -rf "$t"' EXIT
TV=$1 DATA=$2
fail() {
  echo "FAIL: $*"
  cat "$t/a.out" "$t/b.out" 2>/dev/null
  exit 1
}
"$TV" game --data "$DATA" --home "$t" --ticks 60 --account alice >/dev/null
# A waits at tick 20 until B has quit (at most 20 s), then wins its level.
"$TV" game --data "$DATA" --home "$t" --ticks 80 --play 2:4 -e "10 sign end
10 post 43034 10
20 waitfile $t/b.done 20000
40 post 44204" >"$t/a.out" 2>&1 &
a=$!
"$TV" game --data "$DATA" --home "$t" --ticks 120 -e "10 post 42024 29
15 type Bo
16 key Return
100 key Escape" >"$t/b.out" 2>&1
: >"$t/b.done"
wait "$a" || fail "copy A: status $?"
a=
"$TV" profile print --home "$t" >"$t/print"
grep -qx '\[Misc\] NumUsers = 2' "$t/print" || fail "the profiles: $(cat "$t/print")"
grep -qx '\[User1\] Name = Bo' "$t/print" || fail "Bo is lost: $(cat "$t/print")"
st=$(XDG_CONFIG_HOME="$t/config" "$TV" prefs get User0 AllLevelStatus_Track2 | cut -c5)
[ "$st" -ge 2 ] || fail "A's win is lost: level 4 status $st"
exit 0
