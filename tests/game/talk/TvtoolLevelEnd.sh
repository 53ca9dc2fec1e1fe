#!/bin/sh
# tvtool kel's game scene with the end-of-level sign's logics and the helpers
# play never creates, each frame's change as a transcript (state, position,
# alpha, frame, sounds, commands): the sign's life with a click during the
# slide-in, the rating chosen and the dismissal with stars; without a
# rating; the fade-out path; the rating across the strip and off it; stars
# stopped by the sub-state and by LevelStopStars; the server sign's minimum
# time and a second one refused; the bonus sign; the digit-image number, the
# seconds timer, the mode manager and the appeal flow.
# Usage: TvtoolLevelEnd.sh TVTOOL DATA GOLDEN_DIR (TV_UPDATE_GOLDEN=1 writes the goldens).
. "$(dirname "$0")/../../support/script.sh"
set -u
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
D="$2"
G="$3/levelend"
W=$t
# run NAME FRAMES SCRIPT: the scene at 50 ms a frame, sounds and commands,
# without the ends of sounds (the mixer's own time).
run() {
    "$T" kel --data "$D" --seed 5 --frames "$2" --step 50 --sound-log --command-log -e "$3" \
        >"$W/$1.raw"
    grep -v -e ' end ' -e ' unload ' "$W/$1.raw" >"$W/$1.txt"
}
golden() { tv_golden "$W/$1.txt" "$G/$1.txt" || fail "$1 transcript differs"; }
count() { grep -c -- "$2" "$W/$1.txt" || true; }

# The sign's life: a click while it slides in does nothing; over the strip's
# middle the rating is 3; the click dismisses it with stars, and 45043 comes
# once when it has slid out.
run life 110 "
at 0 substate 7
at 0 levellog
at 0 endlevel
at 0 move 100 100
at 600 click
at 2000 move 652 611
at 2500 click"
golden life
[ "$(count life 'command 45043 0')" = 1 ] || fail "life: 45043 not once"
grep -q 'start GAME_LEVELENDSIGNDISMISSWITHSTARS ' "$W/life.txt" || fail "life: no dismissal with stars"
grep -q 'stars 60$' "$W/life.txt" || fail "life: not sixty stars"
# The click at 600 ms left the sign sliding.
grep '^13 ' "$W/life.txt" | grep -q 'state 18002' || fail "life: the early click was taken"

# Without a rating the plain dismissal; the fade-out path also posts once.
run plain 90 "
at 0 substate 7
at 0 levellog
at 0 endlevel
at 0 move 100 100
at 2000 click"
grep -q 'start GAME_LEVELENDSIGNDISMISS ' "$W/plain.txt" || fail "plain: no plain dismissal"
[ "$(count plain 'command 45043 0')" = 1 ] || fail "plain: 45043 not once"
run fade 70 "
at 0 substate 7
at 0 levellog
at 0 endlevel
at 2000 endlevel fade"
golden fade
[ "$(count fade 'command 45043 0')" = 1 ] || fail "fade: 45043 not once"
grep -q 'start GAME_LEVELENDSIGNFADEOUT ' "$W/fade.txt" || fail "fade: no fade sound"

# The rating across the strip (stored edges 518 and 786) and off it.
script="at 0 substate 7
at 0 levellog
at 0 endlevel"
ms=2000
for x in 100 519 560 620 680 740 786 800; do
    script="$script
at $ms move $x 611"
    ms=$((ms + 100))
done
run rating 60 "$script"
golden rating

# Stars: the sub-state 2 lets no new flight start; LevelStopStars ends the
# waiting ones at once.
run stars 80 "
at 0 substate 7
at 0 levellog
at 0 stars 10 0
at 1500 substate 2
at 2000 substate 7
at 2000 stars 10 1000
at 2500 stars stop"
golden stars
grep -q '^30 .*stars 0$\|stars 0$' "$W/stars.txt" || fail "stars: not all gone"

# The server sign: a second add keeps one; removed at once after creation it
# still shows 1250 ms from its creation, then fades over 300 ms.
run server 50 "
at 0 levellog
at 0 serversign add
at 0 serversign add
at 100 serversign remove later"
golden server
grep -q 'serversign add ok signs 1$' "$W/server.txt" || fail "server: not one sign"

# The bonus sign zooms through its set, awards, and its sparkle comes.
run bonus 50 "
at 0 levellog
at 0 bonussign GAME_ENDLEVEL_STARS_GOLD"
golden bonus

# The helpers: the digit-image number in both styles, the seconds timer
# (a frame of 50 ms counts, one over the limit does not), the mode manager
# (mode 2 refused), the appeal flow.
run helpers 90 "
at 0 patnum GAME_TOPBAR_NUMBERS 500 300 0 40 1234567
at 0 patnum GAME_TOPBAR_NUMBERS 500 300 5 16 42
at 0 patnum GAME_TOPBAR_NUMBERS 500 300 3 4104 12345
at 0 patnum GAME_TOPBAR_NUMBERS 500 300 4 4104 42
at 0 patnum GAME_TOPBAR_NUMBERS 500 300 4 4096 42 2
at 0 patnum erase
at 0 patnum GAME_TOPBAR_NUMBERS 500 300 0 192 7
at 0 patnum splash 900
at 0 patnum MISSING 500 300 0 0 7
at 0 sectimer 3 60 4321
at 0 modemgr init 2
at 0 modemgr init 1
at 0 modemgr command 50001
at 0 modemgr command 50002
at 0 modemgr endlevel
at 0 levellog
at 1000 appealflow 364 216 pos 500"
golden helpers
[ "$(count helpers 'command 4321 0')" = 1 ] || fail "helpers: the timer's command not once"
grep -q 'modemgr init 2 refused mode 0' "$W/helpers.txt" || fail "helpers: mode 2 taken"
grep -q 'appeal number 1$' "$W/helpers.txt" || fail "helpers: the flow added nothing"
echo ok
