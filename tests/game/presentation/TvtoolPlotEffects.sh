#!/bin/sh
# The plots' effects, the weather and the game-over sign on the sample data:
# worker trucks with their trails on level 2's roads (one of a single point,
# one of sixteen) through tvtool town run --sprites, with the drive's, the
# arrivals' and the job's cues; a painted house after its sparkles; rain
# and snow under a seed and stopped, and the game-over sign sliding and at
# rest through tvtool kel, its command once. Against the reviewed pictures
# and transcripts in data/ploteffects.
# Usage: TvtoolPlotEffects.sh TVTOOL DATA GOLDEN_DIR (TV_UPDATE_GOLDEN=1 writes them).
. "$(dirname "$0")/../../support/script.sh"
set -u
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
D=$(cd "$2" && pwd)
G="$3/ploteffects"
W=$t
golden() { tv_golden "$W/$1" "$G/$1" || fail "$1 differs from the reviewed one (see $W/$1)"; }

# Trucks: plot 0's road is one point (its crew is there on the first moving
# frame), plot 1's winds through sixteen on a lightning job; the picture
# while they drive, trails behind them.
"$T" town run --plots Level02 --layout Level02 --rez "$D/TOVARRA5.rez" --level 2 --sprites \
    --money 900000 --workers 20 --materials 1000 -e "
  build 1 0 1; plot 1 lightning 1; construct 1 2; build 0 0 1; construct 0 2
  run 1200
  picture $W/trucks.png
  run 3000" >"$W/raw" || fail "town run: $(cat "$W/raw")"
grep -e ' cue Sounds_Job' -e ' cue HouseSounds_JobStart' -e '^construct' "$W/raw" >"$W/trucks.txt"
golden trucks.png
golden trucks.txt
# The job starts in the frame its first truck arrives, after the drive's cue.
first=$(grep -m1 'cue Sounds_JobWorkerArrive' "$W/trucks.txt" | cut -d' ' -f1)
grep -qx "$first cue HouseSounds_JobStart" "$W/trucks.txt" || fail "no job start at $first"
[ "$(grep -c 'cue HouseSounds_JobStart' "$W/trucks.txt")" = 2 ] || fail "job starts"
[ "$(grep -c 'cue Sounds_JobWorkerArrive' "$W/trucks.txt")" = 4 ] || fail "arrivals"

# Paint: seven seconds after the job the house shows its new colour alone,
# its sparkles played once and gone with the glow.
"$T" town run --plots Level02 --layout Level02 --rez "$D/TOVARRA5.rez" --level 2 --sprites \
    --money 900000 --workers 20 -e "
  build 0 1 1; paint 0 3
  run 15500
  picture $W/paint.png" >"$W/raw" || fail "town run: $(cat "$W/raw")"
golden paint.png

# kel NAME FRAMES SCRIPT [SHOTS...]: the game scene, sounds and commands.
kel() {
    name=$1 frames=$2 script=$3
    shift 3
    shots=""
    for s in "$@"; do shots="$shots --shot $s"; done
    # shellcheck disable=SC2086
    "$T" kel --data "$D" --seed 5 --frames "$frames" --sound-log --command-log $shots \
        --out "$W/$name" -e "$script" >"$W/$name.raw" || fail "kel $name: $(cat "$W/$name.raw")"
    grep -v -e ' end ' -e ' unload ' -e ' audible' -e ' silent' "$W/$name.raw" >"$W/$name.txt"
}

# Rain and snow falling, then stopped: the drops fall out within their
# fall, the flakes within theirs.
kel weather 400 "1 rain
1 snow
60 stoprain
60 stopsnow" 60 400
cp "$W/weather/frame0060.png" "$W/weather.png"
golden weather.png
golden weather.txt
# Six seconds after the stop every drop has fallen out; the slowest flakes
# still fall (the last within half a minute).
"$T" kel --data "$D" --seed 5 --frames 400 --objects -e "1 rain
1 snow
60 stoprain
60 stopsnow" >"$W/objects"
count() { awk -F'\t' -v id="$1" '$1 == "object" && $3 == id' "$W/objects" | wc -l; }
[ "$(count 6702)" = 0 ] || fail "rain left after it stopped: $(count 6702)"
flakes=$(count 6701)
[ "$flakes" -gt 0 ] && [ "$flakes" -lt 250 ] || fail "snow after it stopped: $flakes"

# The game-over sign: a click during the slide does nothing; at rest with
# its prompt; a click posts 42021 14 once, a second nothing.
kel gameover 170 "1 modemgr init 0
1 modemgr gameover
70 click
140 click
160 click" 95 135
cp "$W/gameover/frame0095.png" "$W/gameover-slide.png"
cp "$W/gameover/frame0135.png" "$W/gameover-rest.png"
golden gameover-slide.png
golden gameover-rest.png
golden gameover.txt
[ "$(grep -c 'command 42021 14' "$W/gameover.txt")" = 1 ] || fail "42021 not posted once"
grep -q '^140 .* command 42021 14$' "$W/gameover.txt" || fail "42021 not at the click at rest"
echo ok
