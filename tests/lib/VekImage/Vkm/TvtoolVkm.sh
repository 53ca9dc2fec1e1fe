#!/bin/sh
# tvtool vkm run on the test folder: TvtoolVkm.sh TVTOOL
. "$(dirname "$0")/../../../support/script.sh"
set -u
T="$1"
D="$(cd "$(dirname "$0")/data" && pwd)"
W=$t
px() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

out=$("$T" vkm run --rez "$D" --script "$D/main.vkm" --out "$W/main.png") || fail "run: $out"
echo "$out" | grep -q "^result 6$" || fail "result: $out"
echo "$out" | grep -q "^image pics/tile.png$" || fail "deps: $out"
[ "$(px "$W/main.png" 0 0)" = "255,0,0" ] || fail "red corner"
[ "$(px "$W/main.png" 4 2)" = "0,255,0" ] || fail "key pixel not drawn"
[ "$(px "$W/main.png" 5 2)" = "10,20,30" ] || fail "tile top-right"
[ "$(px "$W/main.png" 5 3)" = "70,80,90" ] || fail "tile bottom-right"
[ "$(px "$W/main.png" 1 5)" = "1,2,3" ] || fail "nested script"
[ "$(px "$W/main.png" 7 5)" = "0,255,0" ] || fail "setifcolor"

# The script by its archive path, and through the surface loaders' custom format.
"$T" vkm run --rez "$D" --script main.vkm --out "$W/byname.png" >/dev/null || fail "by name"
"$T" vkm run --surface --rez "$D" --script "$D/main.vkm" --out "$W/surf.png" >/dev/null || fail "surface"
[ "$(compare -metric AE "$W/main.png" "$W/byname.png" null: 2>&1)" = "0" ] || fail "by name differs"
[ "$(compare -metric AE "$W/main.png" "$W/surf.png" null: 2>&1)" = "0" ] || fail "surface differs"
# The script as text, the picture on stdout (the report then goes to stderr).
"$T" vkm run --rez "$D" -e "$(cat "$D/main.vkm")" --out - > "$W/text.png" 2>/dev/null || fail "-e"
[ "$(compare -metric AE "$W/main.png" "$W/text.png" null: 2>&1)" = "0" ] || fail "-e differs"

# Failures exit 1.
out=$("$T" vkm run --rez "$D" --script "$D/bad.vkm" --out "$W/bad.png" 2>/dev/null) && fail "bad header succeeded"
echo "$out" | grep -q "^result -2$" || fail "bad result: $out"
[ ! -e "$W/bad.png" ] || fail "picture written for a failed script"
"$T" vkm run --rez "$W/missing" --script "$D/main.vkm" --out "$W/x.png" 2>/dev/null && fail "missing folder"
"$T" vkm run --rez "$D" 2>/dev/null && fail "usage"
echo ok
