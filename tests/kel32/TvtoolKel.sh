#!/bin/sh
# tvtool kel on the fixture folder (make_kel_fixture.py): the shared sets,
# sounds and animation programs it lists, and the small scene's last frame against the golden
# picture: the memory device exactly, windowed and full screen, OpenGL within
# 2 a channel (skipped without a context); the drift scene archived after 5
# frames and loaded draws its sixth frame; the dirty scene against kel_dirty.png.
# Usage: TvtoolKel.sh TVTOOL FIXTURE GOLDEN
. "$(dirname "$0")/../support/script.sh"
set -u
T="$1"
D="$2"
G="$3"
W=$t
rgb() { convert "$1" -depth 8 rgb:- | od -An -v -tu1 | tr -s ' \n' ' '; }

out=$("$T" kel --list --rez "$D")
exp=$(printf 'image set\tGAME_BACK\t1\nimage set\tGAME_BALL\t2\nsound\tGAME_CLICK\n%s\n%s' \
    'ani	GAME_HOUSES_HOUSE1	2' 'ani	GAME_SPIN	2')
[ "$out" = "$exp" ] || fail "list: $out"

want=$(rgb "$G")
for mode in "" --full-screen; do
    "$T" kel --rez "$D" --scene small --frames 7 --out "$W/m.png" $mode >/dev/null
    [ "$(rgb "$W/m.png")" = "$want" ] || fail "memory $mode differs from the golden picture"
done

# Fewer frames: no tile yet, so the picture differs.
"$T" kel --rez "$D" --scene small --frames 2 --out "$W/early.png" >/dev/null
[ "$(rgb "$W/early.png")" != "$want" ] || fail "the tile shows before its frame"

# An archive taken after 5 frames continues as the sixth frame: the same
# picture, the same objects with the same brands.
"$T" kel --rez "$D" --scene drift --frames 6 --out "$W/six.png" --objects > "$W/six.txt"
"$T" kel --rez "$D" --scene drift --frames 5 --save "$W/five.arc" >/dev/null
"$T" kel --rez "$D" --load "$W/five.arc" --frames 1 --out "$W/next.png" --objects > "$W/next.txt"
[ "$(rgb "$W/six.png")" = "$(rgb "$W/next.png")" ] || fail "the loaded scene draws another frame"
[ "$(grep '^object' "$W/six.txt")" = "$(grep '^object' "$W/next.txt")" ] ||
    fail "the loaded objects differ"
[ "$(grep -c '^object' "$W/next.txt")" = 4 ] || fail "four objects"
# Dirty-rectangle swaps with the debug markers, against their golden picture.
"$T" kel --rez "$D" --scene dirty --frames 6 --out "$W/dirty.png" >/dev/null
[ "$(rgb "$W/dirty.png")" = "$(rgb "$(dirname "$G")/kel_dirty.png")" ] ||
    fail "the dirty scene differs from its golden picture"

head -c 300 "$W/five.arc" > "$W/short.arc"
rc=0
"$T" kel --rez "$D" --load "$W/short.arc" --frames 1 --out "$W/x.png" 2>/dev/null || rc=$?
[ "$rc" = 1 ] || fail "a short archive: status $rc"

rc=0
"$T" kel --rez "$D" --scene small --frames 7 --out "$W/g.png" --backend gl >/dev/null || rc=$?
if [ "$rc" = 3 ]; then
    echo "no OpenGL context: the OpenGL run is skipped"
    exit 0
fi
[ "$rc" = 0 ] || fail "gl run: status $rc"
got=$(rgb "$W/g.png")
echo "$want" "|" "$got" | awk '{
    n = 0; for (i = 1; $i != "|"; i++) a[n++] = $i; i++
    m = 0; for (; i <= NF; i++) { d = $i - a[m++]; if (d < 0) d = -d; if (d > 2) bad++ }
    if (n != m || bad) { print "gl differs from the golden picture: " bad " channels"; exit 1 }
}' || fail "gl"
