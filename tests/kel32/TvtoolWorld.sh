#!/bin/sh
# tvtool world on the fixture (make_world_fixture.py): the plain and the
# compressed world dump alike but for the flag line, and the drawn picture
# matches the golden one; a damaged file is refused.
# Usage: TvtoolWorld.sh TVTOOL FIXTURE GOLDEN
. "$(dirname "$0")/../support/script.sh"
set -u
T="$1"
D="$2"
G="$3"
W=$t
rgb() { convert "$1" -depth 8 rgb:- | od -An -v -tu1 | tr -s ' \n' ' '; }

"$T" world dump "$D/meadow.wld" --data "$D" > "$W/plain.txt"
"$T" world dump "$D/meadow_z.wld" --data "$D" > "$W/packed.txt"
grep -q '^flags	0x2	compressed$' "$W/packed.txt" || fail "compressed flag line"
[ "$(grep -v '^flags' "$W/plain.txt")" = "$(grep -v '^flags' "$W/packed.txt")" ] ||
    fail "plain and compressed dumps differ"
grep -q '^plane 1	Main	main$' "$W/plain.txt" || fail "main plane line"
grep -q '^  row 1	 fill - 0:1 fill - 0:0 fill -$' "$W/plain.txt" || fail "tile row"
grep -q '^trop 1	type 2	16x16	outer 0	inner 2	0,0,15,3$' "$W/plain.txt" || fail "trop line"

for f in meadow.wld meadow_z.wld; do
    "$T" world draw "$D/$f" --data "$D" --pos 40,24 --out "$W/m.png" >/dev/null
    [ "$(rgb "$W/m.png")" = "$(rgb "$G")" ] || fail "$f differs from the golden picture"
done
"$T" world draw "$D/meadow.wld" --data "$D" --pos 41,24 --out "$W/m.png" >/dev/null
[ "$(rgb "$W/m.png")" != "$(rgb "$G")" ] || fail "a scroll of one pixel changes nothing"

head -c 900 "$D/meadow.wld" > "$W/short.wld"
rc=0
"$T" world dump "$W/short.wld" 2>/dev/null || rc=$?
[ "$rc" = 1 ] || fail "a short world file: status $rc"
