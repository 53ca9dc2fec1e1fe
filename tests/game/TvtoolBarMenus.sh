#!/bin/sh
# The main road in the bar under tvtool town run: on an endless map where
# every model is available, the player's empty lot is clicked (the lot menu
# at once), construct house is pressed (the construct-house menu on the next
# dispatch), a model is pressed (the job in progress in the same dispatch, its
# meter following the job) and the job runs to its end (the house menu,
# deferred); print bar and plates along the way against a transcript.
# $1 tvtool, $2 the data folder, $3 the goldens, $4 the texts. TV_UPDATE_GOLDEN=1
# writes the transcript instead of comparing it.
set -eu
T="$1"
D=$(cd "$2" && pwd)
GOLD="$3/bar"
TEXTS="$4"
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$T" town run --data "$D" --texts "$TEXTS" --owns 0 --track 5 --level 1 --mode 1 --money 20000 \
  --workers 12 --materials 100000 -e "bar; print bar; click 100 300; print bar; plates;
   press 3045; print bar; plates; hover 3062; print plate; press 3062; print bar; print plate;
   run 2000; print plate; run 60000; print bar" > "$W/main_road.txt"
if [ -n "${TV_UPDATE_GOLDEN:-}" ]; then cp "$W/main_road.txt" "$GOLD/main_road.txt"; fi
diff -u "$GOLD/main_road.txt" "$W/main_road.txt" || fail "main road transcript"

# Edge cases of the lot menu on a career level: a lot the player cannot
# afford (its buy buttons disabled, the foreman says why, and takes no other
# line while he says it), and a refused
# offer-less bid (the menu stays; the next rebuild shows the lot off the
# market).
lot() { "$T" town run --data "$D" --texts "$TEXTS" --owns 0,0 --track 2 --level 5 "$@" |
  grep -e talk -e button -e cmd -e '^@[0-9]* menu' | sed 's/ hilited//'; }
out=$(lot --money 100 -e "bar; plot 1 owner 0; state 1 3; select 1; menu 9; press 3041; press 3047;
  print bar")
[ "$out" = "@0 menu 1
@0 menu 9
@16 talk Worker_CantAffordLot
  button 3041 at (548,693) GAME_BAR_BUTTONS_BUY disabled
  button 3047 at (632,693) GAME_BAR_BUTTONS_BUYOFFERLESS disabled
  button 3048 at (716,693) GAME_BAR_BUTTONS_BUYLOWBALL disabled" ] || fail "unaffordable: $out"
out=$(lot --money 100000 -e "bar; plot 1 owner 0; state 1 3; select 1; menu 9; press 3047; run 16;
  print bar; press 3041")
[ "$out" = "@0 menu 1
@0 menu 9
@16 cmd 3047 0
  button 3041 at (548,693) GAME_BAR_BUTTONS_BUY disabled
  button 3047 at (632,693) GAME_BAR_BUTTONS_BUYOFFERLESS disabled
  button 3048 at (716,693) GAME_BAR_BUTTONS_BUYLOWBALL disabled
@48 talk Worker_LotNotForSale" ] || fail "refused bid: $out"
echo ok
