#!/bin/sh
# The town's picture through tvtool town run on the sample data, against the
# reviewed pictures in data/: TvtoolTownPicture.sh TVTOOL BUILT_DATA_FOLDER
# After a change to the picture or the data make them again with
#   TV_UPDATE_GOLDEN=1 sh tests/game/town/TvtoolTownPicture.sh \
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

TOWN="--plots Level01 --layout Level01 --rez $BUILT/TOVARRA5.rez --level 1"
# Row 1: model 1 by owner and rundown (player, town, player rundown, town
# rundown). Row 2: model 2 painted, landscaped and with an upgrade part, the
# player's and the town's (no paint, the other garden and part); a plot
# whose construction has started is bare ground; model 3 untouched. Row 3:
# the layout's own buildings. The decorations and the cover sprites above.
"$T" town run $TOWN -e "
  build 0 1 1; build 1 1 0; build 2 1 1; plot 2 rundown 1; build 3 1 0; plot 3 rundown 1
  build 4 2 1; plot 4 paint 3; plot 4 landscaped 1; plot 4 part 10
  build 5 2 0; plot 5 paint 3; plot 5 landscaped 1; plot 5 part 10
  build 6 3 1; job 6 3 30 3; build 7 3 1
  cover 1; frames 2; picture $W/town.png" > "$W/out" || fail "town run: $(cat "$W/out")"
golden town.png
grep -q "^cover 1: level 1$" "$W/out" || fail "cover: $(cat "$W/out")"

# Another theme's houses over the same town.
"$T" town run $TOWN --theme Snow -e "picture $W/snow.png" > /dev/null
golden snow.png
cmp -s "$W/town.png" "$W/snow.png" && fail "the themes look alike"

# One plot drawn again: sold to the town, its new look reaches the screen.
"$T" town run $TOWN -e "build 0 1 1; picture $W/a.png; plot 0 owner 0; redraw 0; shot $W/b.png
  redraw 99" > "$W/out"
grep -q "^redraw 99: refused$" "$W/out" || fail "redraw: $(cat "$W/out")"
# Plots at map x 190 or less reach under the top bar: it is drawn again.
[ "$(grep -c "top bar dirty" "$W/out")" = 4 ] || fail "top bar: $(cat "$W/out")"
cmp -s "$W/a.png" "$W/b.png" && fail "the redraw changed nothing"

# Without archives there is no picture.
printf '[Plots]\nNumPlots=1\n[Plot 1]\nxMap=100\nyMap=100\n' > "$W/p.vkf"
printf '[Plot 1]\nModel=1\n' > "$W/l.vkf"
if "$T" town run --plots-file "$W/p.vkf" --layout-file "$W/l.vkf" -e "picture $W/x.png" 2> "$W/err"; then
    fail "a picture without archives"
fi
grep -q "the town has no picture" "$W/err" || fail "no picture: $(cat "$W/err")"
echo ok
