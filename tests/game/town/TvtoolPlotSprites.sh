#!/bin/sh
# The plots' own sprites through tvtool town run --sprites on the sample data,
# against the reviewed picture in data/: TvtoolPlotSprites.sh TVTOOL BUILT_DATA_FOLDER
# After a change to the sprites or the data make it again with
#   TV_UPDATE_GOLDEN=1 sh tests/game/town/TvtoolPlotSprites.sh \
#     build/test/tools/tvtool/tvtool build/test/game/data
set -eu
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
BUILT=$(cd "$2" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
golden() { tv_golden "$W/$1" "$HERE/data/$1" || fail "$1 differs from the reviewed one (see $W/$1)"; }

TOWN="--plots Level01 --layout Level01 --rez $BUILT/TOVARRA5.rez --level 5 --sprites"
# Row 1: a construction at 40 percent, a demolition at 60 percent (model 7's
# rubble, then model 1's), a paint reveal at half way, a restoration. Row 2:
# for sale by the player (blue), by the town on a prime lot (gold), an offer
# (red), a damaged house. Row 3: a town house for sale (red); a prime house
# with appeal, inspected, lightning and donating badges; smoke.
"$T" town run $TOWN -e "
  build 0 0 1; job 0 3 10 7
  build 1 7 1; job 1 4 10
  build 2 7 1; job 2 7 10 5
  build 3 7 1; plot 3 rundown 1; job 3 12 10
  state 4 3; plot 5 prime 5; build 5 2 0; state 5 3; state 6 7; state 7 1
  build 8 2 0; state 8 3
  build 9 7 1; plot 9 prime 5; plot 9 inspected 1; plot 9 lightning 1; plot 9 donating 1
  state 10 20
  run 1200
  state 11 24
  run 3000
  picture $W/sprites.png" > "$W/out" || fail "town run: $(cat "$W/out")"
golden sprites.png
# The icons that popped in the level's first second were silent; the rowdy
# one later was heard.
grep -q "cue HouseSounds_ForSaleAppear" "$W/out" && fail "a pop in the first second was heard"
grep -q "cue HouseSounds_RowdyAppear" "$W/out" || fail "no rowdy cue: $(cat "$W/out")"
[ "$(grep -c "cue HouseSounds_DemolishExplo" "$W/out")" = 1 ] || fail "explosion cue"

# The level's end: the player's values fly to the top bar, land with their
# sparkles and raise the career earnings by the values.
"$T" town run $TOWN -e "build 1 7 1; build 4 2 1; career; earnings; run 9000; career
  picture $W/x.png" > "$W/out" || fail "earnings: $(cat "$W/out")"
grep -q "^earnings: 5 plots fly$" "$W/out" || fail "earnings: $(cat "$W/out")"
[ "$(grep -c "cue HouseSounds_AddEarningsLand" "$W/out")" = 5 ] || fail "landings: $(cat "$W/out")"
first=$(grep "^career earnings" "$W/out" | head -1)
last=$(grep "^career earnings" "$W/out" | tail -1)
[ "$first" = "career earnings 0" ] || fail "earnings before: $first"
[ "$last" != "career earnings 0" ] || fail "no earnings raised"
echo ok
