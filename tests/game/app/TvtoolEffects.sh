#!/bin/sh
# tvtool kel's game scene with the effects the game never starts, seeded,
# against golden frames. Usage: TvtoolEffects.sh TVTOOL DATA GOLDEN_DIR
# (after a reviewed change: run with TV_UPDATE_GOLDEN=1 to write the goldens).
. "$(dirname "$0")/../../support/script.sh"
set -u
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
D="$2"
G="$3"
W=$t

# A fireworks show whose launches grow likelier with its time: 40 s at
# 100 ms a frame, with its bursts.
"$T" kel --data "$D" --seed 3 --frames 400 --step 100 --shot 250 --shot 400 --out "$W/fireworks" \
    -e "at 0 fireworks 0" >/dev/null

# An exploded picture, waiting 200 ms, then flying; spotlights along their
# figure; a particle burst from the middle; splashes, score items, the
# spinning counter and a bitmap-font number redrawn over its plate.
"$T" kel --data "$D" --seed 5 --frames 40 --shot 5 --shot 20 --shot 40 --out "$W/effects" -e "
at 0 explode 1 300 500 200
at 0 explode 4 400 500
at 0 spotlights 3
at 0 particles 40 300 480 360 540 400 200 200 824 600 400 GAME_FIREWORKS_I 0 fade
at 0 splash grid 600 600 900 700 2 4
at 0 scoreitem number 150 650 GAME_NUMBERS_GOLD -250 550 600 money
at 0 scorenumber 800 300 4 1099 GAME_NUMBERS_BLUE
at 100 scorenumber 1100
at 0 fontnum init 740 36 860 84 20 GAME_POPUPS 0 800 60 commas
at 0 fontnum 12000
at 200 fontnum -345678" >/dev/null

# A verb's wrong words refuse the script.
if "$T" kel --data "$D" -e "at 0 explode 9 1 1" >/dev/null 2>&1; then fail "explode 9 taken"; fi

for f in fireworks/frame0250 fireworks/frame0400 effects/frame0005 effects/frame0020 effects/frame0040; do
    name=kel_$(echo "$f" | tr / _).png
    tv_golden "$W/$f.png" "$G/$name" || fail "$f differs from $name"
done
echo ok
