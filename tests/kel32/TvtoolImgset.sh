#!/bin/sh
# tvtool imgset ls and draw on the fixture folder (make_imgset_fixture.py):
# the sets of a tree, the delay-load marker with and without --no-delay, and
# a drawn page whose pixels and location records are worked out by hand.
# Usage: TvtoolImgset.sh TVTOOL FIXTURE
. "$(dirname "$0")/../support/script.sh"
set -u
T="$1"
D="$2"
W=$t

tab="$(printf '\t')"
# Name, first, last, table size, valid images, delay-load marker. A1 is
# index 1; B3 and B7 leave a gap; B7-IL is skipped and marks the set; LATER
# holds only a delay-load item; SOUNDS holds no picture and makes no set.
out=$("$T" imgset ls --rez "$D" IMAGES T)
exp=$(printf 'T\t1\t1\t2\t1\t0\nT_BUTTONS\t3\t7\t8\t2\t1\nT_LATER\t99999\t0\t0\t0\t1')
[ "$out" = "$exp" ] || fail "ls: $out"
out=$("$T" imgset ls IMAGES --no-delay T --rez "$D")
echo "$out" | grep -q "^T_BUTTONS${tab}3${tab}7${tab}8${tab}2${tab}0$" || fail "ls --no-delay: $out"
echo "$out" | grep -q "^T_LATER${tab}2${tab}2${tab}3${tab}1${tab}0$" || fail "ls --no-delay: $out"

# An 8 x 4 black page. B3 is 3 x 2 (hot spot 1, 1) with a magenta (key)
# pixel at (1, 0); A1 is red, green (hot spot 1, 0). A keyed copy of an
# opaque pixel gives (s * 255) >> 8; additive adds the source untouched,
# key colour included.
out=$("$T" imgset draw --rez "$D" IMAGES T --out "$W/p.png" --page 8x4 \
    T_BUTTONS,3,2,1 T,1,0,3,flags=mirror T_BUTTONS,7,7,3,clip=0/0/6/3 \
    T_BUTTONS,3,6,2,flags=additive T,1,4,3)
exp=$(printf '1\t1,0\t1,0,3,1\t3x2\n2\t0,3\t0,3,0,3\t1x1\n3\tnot drawn\n4\t5,1\t5,1,7,2\t3x2\n5\t3,3\t3,3,4,3\t2x1')
[ "$out" = "$exp" ] || fail "draw records: $out"
K="0 0 0 255"
px=$(convert "$W/p.png" -depth 8 rgba:- | od -An -v -tu1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
# Row 0: B3 row 0 keyed, the key pixel left black.
r0="$K 9 19 29 255 $K 49 59 69 255 $K $K $K $K"
# Row 1: B3 row 1 keyed; B3 row 0 added at 5..7.
r1="$K 79 89 99 255 109 119 129 255 139 149 159 255 $K 10 20 30 255 255 0 255 255 50 60 70 255"
# Row 2: B3 row 1 added at 5..7.
r2="$K $K $K $K $K 80 90 100 255 110 120 130 255 140 150 160 255"
# Row 3: mirrored A1 half off the left edge shows source column 0 (the
# device does not mirror); plain A1 at 3..4.
r3="199 0 0 255 $K $K 199 0 0 255 0 199 0 255 $K $K $K"
[ "$px" = "$r0 $r1 $r2 $r3" ] || fail "draw pixels: $px"

# Exit codes: usage 2, failure 1.
set +e
"$T" imgset draw --rez "$D" IMAGES T --out "$W/q.png" T_BUTTONS,x,1,1 >/dev/null 2>&1
[ $? -eq 2 ] || fail "bad sprite"
"$T" imgset ls --rez "$D" IMAGES T --bogus >/dev/null 2>&1
[ $? -eq 2 ] || fail "unknown option"
"$T" imgset ls --rez "$D" NOWHERE T >/dev/null 2>&1
[ $? -eq 1 ] || fail "missing folder"
echo "tvtool imgset: ok"
