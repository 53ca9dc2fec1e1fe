#!/bin/sh
# tvtool ani pack, dump and trace on a hand-written program: the text packs
# to bytes that dump back to the same text and bytes, and the trace is the
# one worked out from the player's update order.
# Usage: TvtoolAni.sh TVTOOL FIXTURE_FOLDER
. "$(dirname "$0")/../support/script.sh"
set -u
T="$1"
D="$2"
W=$t

"$T" ani pack "$D/trace.txt" "$W/t.ani"
"$T" ani dump "$W/t.ani" >"$W/t.txt"
"$T" ani pack "$W/t.txt" "$W/u.ani"
cmp -s "$W/t.ani" "$W/u.ani" || fail "dump and pack do not give the same bytes"
grep -q '^header 0x00000007 0x00000000 0x00000001 4 5 0x00000000 0x00000000 0xDEADBEEF$' \
    "$W/t.txt" || fail "header: $(head -1 "$W/t.txt")"
grep -q '^sounds "A Q!B\\xE9"$' "$W/t.txt" || fail "sounds: $(cat "$W/t.txt")"
grep -q '^# names: A Q B$' "$W/t.txt" || fail "names: $(cat "$W/t.txt")"
grep -q '^cmd 0x0002 1 0 1 0 30 5 2 -3 0x1234$' "$W/t.txt" || fail "cmd: $(cat "$W/t.txt")"
grep -q '^tail "\\x00\\xFFend"$' "$W/t.txt" || fail "tail: $(cat "$W/t.txt")"

# The sprite starts at 32,24 on image 0 of 0..3; steps of 20 ms:
# 1 NEXT -> 1, offset 2,-3, a sound, 30 ms: reports its own 5.
# 2 waits (10 left). 3 ends the wait: NEXT -> 2, offset cleared, move +4,
# a frame delay of 1: reports 6. 4 counts the frame down.
# 5 IFIMAGE 3 sees 2: stays with 25 ms, reports 7; from then on it runs
# again every other update and never goes on.
out=$("$T" ani trace "$W/t.ani" --images 0..3 --step 20 --updates 9 --seed 1 | cut -f1-6)
exp=$(printf '%s\n' \
    "1	1	32,24	2,-3	5	0" \
    "2	1	32,24	2,-3	5	0" \
    "3	2	36,24	0,0	6	0" \
    "4	2	36,24	0,0	6	0" \
    "5	2	36,24	0,0	7	0" \
    "6	2	36,24	0,0	7	0" \
    "7	2	36,24	0,0	7	0" \
    "8	2	36,24	0,0	7	0" \
    "9	2	36,24	0,0	7	0")
[ "$out" = "$exp" ] || fail "trace: $out"
# The seeded pick: (1 * 214013 + 2531011) >> 16 & 0x7FFF = 41; 41 % 3 = 2: B.
"$T" ani trace "$W/t.ani" --images 0..3 --step 20 --updates 1 --seed 1 | grep -q '	B$' ||
    fail "sound pick"

# Over images 1..3 (the sprite starts on 1): 1 -> 2, 2 -> 3; at 5 IFIMAGE 3
# goes on and reports its own 7 through its 25 ms; at 7 LOOP drops its
# 500 ms and jumps to the second command, whose 6 is reported at once (the
# LOOP's own 8 never is); at 8 NEXT wraps to 1.
out=$("$T" ani trace "$W/t.ani" --images 1..3 --step 20 --updates 8 --seed 1 | cut -f1,2,5,6)
exp=$(printf '%s\n' "1	2	5	0" "2	2	5	0" "3	3	6	0" "4	3	6	0" \
    "5	3	7	0" "6	3	7	0" "7	3	6	0" "8	1	6	0")
[ "$out" = "$exp" ] || fail "loop trace: $out"
echo ok
