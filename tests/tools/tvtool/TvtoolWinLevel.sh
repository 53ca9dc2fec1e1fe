#!/bin/sh
# tvtool game --play: career level 6 won as a player wins it, with no money
# or houses given: the town's run-down Townhome comes on the market, is
# bought at its asking price and restored, and it and the Bungalow the
# player starts with are upgraded until one collection pays $7,000. A town
# that stops holding the Townhome, or holds it at a price the level's money
# does not reach, fails here.
# $1 tvtool, $2 the data folder.
set -e
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2
fail() { echo "FAIL: $*"; exit 1; }
"$TV" game --data "$DATA" --home "$t/home" --trace --ticks 6700 -e "10 sign end
10 post 43034 10
4150 print plots
4200 buy 11 full
4210 restorejob 11
4800 upgrade 11 0 0
4800 upgrade 7 0 0
5250 upgrade 11 1 0
5250 upgrade 7 1 0
5800 upgrade 7 2 0
5900 upgrade 11 2 0
6600 print goals" --play 2:6 >"$t/out.txt" || true
# Plot 11 holds the run-down Townhome, offered for sale by then.
grep -q '^plot 11 at [0-9,]* path [0-9]* model 3 owner 0 state 3 prime 0 rundown 1 ' "$t/out.txt" ||
    fail "the run-down Townhome is not for sale"
for verb in "buy 11" "restorejob 11" "upgrade 11" "upgrade 7"; do
    ! grep -q "@[0-9]* $verb: refused" "$t/out.txt" || fail "$verb refused"
done
grep -q '^6600 @[0-9]* goal 1 type 2 met Own 1 Townhome$' "$t/out.txt" || fail "no Townhome owned"
grep -q '^6600 @[0-9]* goal 2 type 9 met ' "$t/out.txt" || fail "the rent goal is not met"
# Won before a third of the five minutes is left.
won=$(sed -n 's/^[0-9]* @\([0-9]*\) win$/\1/p' "$t/out.txt")
[ -n "$won" ] && [ "$won" -lt 200000 ] || fail "not won in time (${won:-never})"
