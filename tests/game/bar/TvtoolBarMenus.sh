#!/bin/sh
# The main road in the bar under tvtool town run: on an endless map where
# every model is available, the player's empty lot is clicked (the lot menu
# at once), construct house is pressed (the construct-house menu on the next
# dispatch), a model is pressed (the job in progress in the same dispatch, its
# meter following the job) and the job runs to its end (the house menu,
# deferred); print bar and plates along the way against a transcript.
# $1 tvtool, $2 the data folder, $3 the goldens, $4 the texts. TV_UPDATE_GOLDEN=1
# writes the transcript instead of comparing it.
. "$(dirname "$0")/../../support/script.sh"
set -u
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
D=$(cd "$2" && pwd)
GOLD="$3/bar"
TEXTS="$4"
W=$t

"$T" town run --data "$D" --texts "$TEXTS" --owns 0 --track 5 --level 1 --mode 1 --money 20000 \
  --workers 12 --materials 100000 -e "bar; print bar; click 100 300; print bar; plates;
   press 3045; print bar; plates; hover 3062; print plate; press 3062; print bar; print plate;
   run 2000; print plate; run 60000; print bar" > "$W/main_road.txt"
tv_golden "$W/main_road.txt" "$GOLD/main_road.txt" || fail "main road transcript"

# Purchases: the tab opens its purchase menu, a product pressed opens the
# progress menu on the next dispatch with its meter following the purchase;
# on completion the purchase menu again. A second hire left mid-way and come
# back to (the progress menu again). The same for a heal (the menu with one
# sick worker printed by plates), a farmer hire and a delivery.
res() { "$T" town run --data "$D" --texts "$TEXTS" --owns 0 --track 5 --level 1 \
  --mode 1 "$@"; }
{
  echo "# workers"
  res --money 300000 --workers 2 -e "bar; command 3001; print bar; plates; press 3009; print bar;
    print plate; run 2000; print plate; run 4000; print bar; press 3011; run 1000; command 3000;
    run 500; command 3001; run 12000; print bar"
  echo "# heal"
  res --money 300000 --workers 3 --sick-workers 1 -e "bar; command 3001; print bar; plates;
    press 3090; print plate; run 6000; print bar"
  echo "# farmers"
  res --money 300000 --farmers 1 -e "bar; command 3004; print bar; press 3081; print plate;
    run 8000; print bar"
  echo "# materials"
  res --money 300000 -e "bar; command 3002; print bar; plates; press 3018; print plate; run 10000;
    print bar"
} > "$W/purchases.txt"
tv_golden "$W/purchases.txt" "$GOLD/purchases.txt" || fail "purchases transcript"

# The house menu's plates: an owned house with every extra offered (a
# Carpenter and a Stone Mason in town), a damaged one, a run-down one; the
# upgrade menu of the first; a listed run-down house's header.
house() { "$T" town run --data "$D" --texts "$TEXTS" --owns 1,44,20 --track 5 --level 1 --mode 1 \
  --money 1000000 --workers 40 --materials 100000 "$@"; }
{
  echo "# owned"
  house -e "bar; select 0; menu 13; print bar; plates; press 3027; run 16; print bar; plates"
  echo "# damaged"
  house -e "bar; damage 0 2 0; select 0; menu 13; print bar; plates"
  echo "# run down"
  house -e "bar; plot 0 rundown 1; state 0 18; select 0; menu 13; print bar; plates; list 0;
    menu 13; print plate"
} > "$W/house_plates.txt"
tv_golden "$W/house_plates.txt" "$GOLD/house_plates.txt" || fail "house plates transcript"

# The run-down word after the name when the order record says so in any case.
printf '[string]\nID=VIS_HOUSE_RUNDOWN_ORDER\nval=Name_RunDown\n\n[string]\nID=VIS_HOUSE_RUNDOWN\nval=Old\n' \
  > "$W/order.vkf"
out=$("$T" town run --data "$D" --texts "$W/order.vkf" --owns 1 --track 5 --level 1 --mode 1 -e \
  "bar; plot 0 rundown 1; state 0 18; select 0; menu 13; print plate" | grep 1100)
case "$out" in *'"Bungalow Old"') ;; *) fail "name first: $out" ;; esac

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
