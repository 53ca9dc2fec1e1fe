#!/bin/sh
# The building, shop and respond menus under tvtool town run: a Bank with the
# donation offered (a career level off the career track), a Coffee Shop
# wanting help, a flooded house; each selected, its bar and plates printed
# against a transcript, and the money tab's figures and the house's plate
# as the water crew ends the flood (rent and value as they stand once the
# crew is done) and in an outage, with what the next collection pays; the
# Bank's plate with its interest meter as a picture.
# $1 tvtool, $2 the data folder, $3 the goldens, $4 the texts. TV_UPDATE_GOLDEN=1
# writes the transcript and the picture instead of comparing them.
. "$(dirname "$0")/../../support/script.sh"
set -u
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
D=$(cd "$2" && pwd)
GOLD="$3/bar"
TEXTS="$4"
W=$t

run() { "$T" town run --data "$D" --texts "$TEXTS" --track 5 --level 1 --mode 0 --money 1000000 \
  --workers 40 --materials 100000 "$@"; }
{
  echo "# bank, the donation offered"
  run --owns 7 -e "bar; select 0; menu 15; print bar; print plate; plates"
  echo "# shop wanting help"
  run --owns 27 -e "bar; state 0 13; select 0; menu 28; print bar; print plate; plates"
  echo "# flooded house"
  run --owns 1 -e "bar; state 0 20; run 100; select 0; menu 30; print bar; print plate; plates"
  echo "# the water crew ends a flood: the money tab before, the house's plate as it ends"
  run --owns 1,1 -e "bar; run 100; state 0 20; run 100; print plate; select 0; menu 30; print plate; press 3901; \
    hover 500 300; run 100; print plate; run 15000; print plate; menu 1; print plate"
  echo "# an outage: the money tab's figures, what the next collection pays, the house's plate"
  run --owns 1,1 -e "bar; run 100; state 0 24; run 100; print plate; collect; select 0; menu 30; print plate"
  echo "# the money tab open as the water crew ends a flood"
  run --owns 1,1 -e "bar; run 100; state 0 20; run 100; respond 0; run 15000; print plate"
} > "$W/building_plates.txt"
tv_golden "$W/building_plates.txt" "$GOLD/building_plates.txt" || fail "building plates transcript"

run --owns 7 -e "bar; job 0 5 60; select 0; menu 15; run 20000; shot $W/bank.png" > /dev/null
tv_golden "$W/bank.png" "$GOLD/bank_meter.png" || fail "bank picture"
echo ok
