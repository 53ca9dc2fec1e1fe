#!/bin/sh
# tvtool gui: a table of scripts (data/NAME.gui) against the lines they must
# print (data/NAME.expected), 65 controls and 40 removals, and the golden
# picture. The test-only image sets are built from data/gui.vkf into an
# overlay of the sample data.
# Usage: TvtoolGui.sh TVTOOL BUILT_DATA_FOLDER (TV_UPDATE_GOLDEN=1 writes the goldens)
. "$(dirname "$0")/../../support/script.sh"
set -u
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
DATA="$2"
D="$(cd "$(dirname "$0")/data" && pwd)"
W=$t

mkdir -p "$W/src/rez" "$W/src/gen"
cp "$D/gui.vkf" "$W/src/gen/"
"$T" data build "$W/src" "$W/sets" >/dev/null || fail "data build"
gui() { "$T" gui --data "$DATA" --overlay "$W/sets" "$@"; }

for s in "$D"/*.gui; do
    name=$(basename "$s" .gui)
    [ "$name" = golden ] && continue
    gui --script "$s" >"$W/$name.out" || fail "$name: status $?"
    tv_golden "$W/$name.out" "$D/$name.expected" || fail "$name"
done

# 65 controls: the 65th refused. 40 flagged for removal: 31 go in one frame.
{
    i=1
    while [ $i -le 65 ]; do echo "1 button $i $((i * 10)) 50 GAME_BUTTONS_OK $i"; i=$((i + 1)); done
    i=1
    while [ $i -le 40 ]; do echo "3 flag $i 2048"; i=$((i + 1)); done
    echo "5 move 0 0"
} >"$W/full.gui"
gui --script "$W/full.gui" >"$W/full.out" || fail "full: status"
grep -q "^1 refused 65 650 50 GAME_BUTTONS_OK 65$" "$W/full.out" || fail "65th control"
[ "$(grep -c '^1 refused' "$W/full.out")" = 1 ] || fail "refusals"
[ "$(grep -c '^3 gone' "$W/full.out")" = 31 ] || fail "first removals"
[ "$(grep -c '^4 gone' "$W/full.out")" = 9 ] || fail "the rest of the removals"
grep -q "^4 gone 40$" "$W/full.out" || fail "the last removal"

# The golden picture on the memory device, exactly.
gui --script "$D/golden.gui" --out "$W/golden.png" >"$W/golden.out" || fail "golden: status"
tv_golden "$W/golden.png" "$D/golden.png" || fail "the picture differs from the golden one"
grep -q "gone 9$" "$W/golden.out" || fail "the faded-out control is still held"
echo ok
