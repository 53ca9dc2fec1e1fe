#!/bin/sh
# tvtool kel's game scene with the mayor signs: each kind landed (a career
# pass within the expert time with its stamp) against golden frames; a pass
# sign's fall, dock, confetti, Continue and leave as a transcript of the
# board's y, the sounds and the commands; refused kinds.
# Usage: TvtoolSigns.sh TVTOOL DATA GOLDEN_DIR (TV_UPDATE_GOLDEN=1 writes the goldens).
. "$(dirname "$0")/../../support/script.sh"
set -u
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
D="$2"
G="$3"
W=$t

# Each kind landed, 4 s after it started: track 2's level 4 in career mode,
# passed in 1 s (perfect).
for k in 1 2 3 4 5 6 7; do
    "$T" kel --data "$D" --seed 3 --frames 80 --step 50 --shot 80 --out "$W/kind$k" -e "
at 0 mode 0
at 0 person mayor 1
at 0 level 4 1000
at 0 sign $k 0" >"$W/kind$k.txt"
    grep -q "sign $k started" "$W/kind$k.txt" || fail "kind $k not started"
done

# The pass sign's life: 500 ms of nothing, 400 ms above the screen, the fall
# with its sounds, one dock, the landing with the confetti sound; Continue at
# 5 s ends it, and the final command comes in the frame the fade ends.
"$T" kel --data "$D" --seed 3 --frames 140 --step 50 --sound-log --command-log -e "
at 0 mode 0
at 0 person mayor 1
at 0 level 2 1000
at 0 signlog
at 0 sign 3 500
at 0 confetti
at 5000 command 19502
at 5000 endconfetti 0" >"$W/life.raw"
grep -v -e ' end ' -e ' unload ' "$W/life.raw" >"$W/life.txt"
[ "$(grep -c 'start GAME_SIGNDOCK' "$W/life.txt")" = 1 ] || fail "not one dock"
[ "$(grep -c 'command 43142 0' "$W/life.txt")" = 1 ] || fail "final command not once"
# The final command in the frame the board's fade ends (the board is gone
# after it, so its last traced frame is the one before).
last=$(grep ' board y 315 alpha [0-9]* state 12050' "$W/life.txt" | tail -1 | cut -d' ' -f1)
final=$(grep ' command 43142 0' "$W/life.txt" | cut -d' ' -f1)
[ -n "$last" ] && [ "$final" = $((last + 1)) ] || fail "final command at $final, fade last at $last"
grep -q ' command 19502 0' "$W/life.txt" || fail "Continue not logged"

# Kinds outside 1-7 and a second sign while one is up are refused.
"$T" kel --data "$D" --frames 3 -e "
at 0 sign 0 0
at 0 sign 8 0
at 0 sign 1 0
at 0 sign 2 0" >"$W/refused.txt"
for l in "sign 0 refused" "sign 8 refused" "sign 1 started" "sign 2 refused"; do
    grep -q "$l" "$W/refused.txt" || fail "no '$l'"
done

# The endless pass sign: the mayor wears its line's mood (happy), whatever
# he wore before it.
for m in 2 3; do
    "$T" kel --data "$D" --seed 3 --frames 80 --step 50 --shot 80 --out "$W/endless$m" -e "
at 0 mode 1
at 0 person mayor 1
at 0 mood mayor $m
at 0 sign 3 0" >"$W/endless$m.txt"
done
cmp -s "$W/endless2/frame0080.png" "$W/endless3/frame0080.png" ||
    fail "the endless pass sign's mayor keeps the mood he had before it"

tv_golden "$W/life.txt" "$G/signs_life.txt" || fail "life transcript differs"
for k in 1 2 3 4 5 6 7; do
    name=kel_sign_kind$k.png
    tv_golden "$W/kind$k/frame0080.png" "$G/$name" || fail "kind $k differs from $name"
done
echo ok
