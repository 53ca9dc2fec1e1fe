#!/bin/sh
# tvtool kel's game scene with the general sprite logics and digit numbers
# against golden frames. Usage: TvtoolLogics.sh TVTOOL DATA GOLDEN_DIR
# (after a reviewed change: run with TV_UPDATE_GOLDEN=1 to write the goldens).
. "$(dirname "$0")/../../support/script.sh"
set -u
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
D="$2"
G="$3"
W=$t

# One page of numbers in every flag mix, and the hint pictures.
"$T" kel --data "$D" --frames 2 --shot 2 --out "$W/numbers" -e "
at 0 number num 1 0 GAME_NUMBERS_GOLD 100 40 10 0 0 0
at 0 number num 2 -5 GAME_NUMBERS_BLUE 100 80 10 0 0 0
at 0 number num 3 1234567 GAME_NUMBERS_RED 100 120 10 0 0 32
at 0 number num 4 42 GAME_NUMBERS_GOLD 100 160 10 8 0 16
at 0 number num 5 5000 GAME_EARNINGS_NUMBERS 300 200 10 8 0 168
at 0 number num 6 7 GAME_BAR_NUMBERS_OFFER 100 240 10 0 0 64
at 0 number num 7 42 GAME_NUMBERS_BLUE 300 280 10 0 0 2
at 0 number num 8 -1234 GAME_NUMBERS_RED 300 320 10 0 -1 8
at 0 number num 15 -1234 GAME_NUMBERS_RED 300 340 10 0 0 256
at 0 number num64 9 5000000000 GAME_TOPBAR_NUMBERS 300 360 10 10 0 168
at 0 number time 10 3723000 GAME_TOPBAR_NUMBERS 300 400 10 10 0 16
at 0 number time 11 45000 GAME_TOPBAR_NUMBERS 300 440 10 10 0 0
at 0 number num 12 42 GAME_NUMBERS_GOLD 100 480 10 0 0 4
at 0 sprite 13 600 100 10 DoNothing set GAME_POPUPS 3
at 0 sprite 14 600 200 10 DoNothing set GAME_POPUPS 99" >/dev/null

# Alpha cycling, a straight flight fading out with its command, a curve-less
# trail, a tile fading in and stamped.
out=$("$T" kel --data "$D" --frames 60 --shot 30 --shot 60 --out "$W/logics" --command-log -e "
at 0 sprite 201 100 100 10 DirectFlyingObjectLogic set GAME_BUTTONS_OK 1 slot 1=100 slot 2=600 slot 3=100 slot 4=500 slot 66=0 slot 67=800 slot 15=42 slot 16=7 slot 28=1
at 0 sprite 5 500 300 20 AlphaCycle set GAME_BUTTONS_OK 1
at 0 sprite 1701 200 600 20 AlphaTrailLogic set GAME_BUTTONS_NO 1 slot 66=100 slot 67=900
at 0 sprite 6 300 500 20 TileFadeInLogic set GAME_BUTTONS_YES 1 slot 66=200 slot 67=700")
[ "$out" = "50 800 command 42 7" ] || fail "commands: $out"

# The runner's input lines reach the logics: a key press, a click or a
# mouse button ends the sign's wait; the cursor hint follows the mouse.
for k in "" "at 500 key Space" "at 500 ldown 5 5" "at 500 rclick"; do
    out=$("$T" kel --data "$D" --frames 50 --objects -e "$k
at 0 sprite 901 100 100 10 FadeInOutSignLogic set GAME_BUTTONS_OK 1 slot 66=0 slot 67=100")
    if [ -z "$k" ]; then want="object 1 901 5 100,100 10"; else want=""; fi
    [ "$(echo "$out" | tr '\t' ' ')" = "$want" ] || fail "input [$k]: $out"
done
out=$("$T" kel --data "$D" --frames 3 --objects -e "at 0 move 300 200
at 0 sprite 1301 -999 -999 10 PopupCursorHintLogic set GAME_POPUPS 1" | tr '\t' ' ')
[ "$out" = "object 1 1301 5 300,168 10" ] || fail "cursor hint: $out"

# The title's logics the game gives no sprite: a cloud drifts a pixel a
# step (25 ms per image index) and wraps from past 1524 to -500; the house
# rises from 920 to 363 over 2500 ms and posts its arrival (45240) 750 ms
# later; a walker without an advisor leaves at once.
out=$("$T" kel --data "$D" --frames 180 --step 20 --objects --command-log -e "
at 0 sprite 31 1520 50 10 TitleCloudLogic set GAME_BUTTONS_OK 1
at 0 sprite 32 0 0 10 TitleHouseLogic set GAME_BUTTONS_OK 1
at 0 sprite 33 0 0 10 TitlePersonLogic set GAME_BUTTONS_OK 1" | tr '\t' ' ')
[ "$out" = "164 3280 command 45240 0
object 1 31 5 -415,50 10
object 2 32 5 532,363 10" ] || fail "title logics: $out"

for f in numbers/frame0002 logics/frame0030 logics/frame0060; do
    name=kel_$(echo "$f" | tr / _).png
    tv_golden "$W/$f.png" "$G/$name" || fail "$f differs from $name"
done
echo ok
