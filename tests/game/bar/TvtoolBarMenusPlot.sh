#!/bin/sh
# The menus of plots in a state under tvtool town run, on an endless map:
# an offer struck on a listed lot (its plates, then accepted: the buyer's lot
# and its menu), a tax struck on a house (its plates, then paid: the house
# menu), a crop farm with the landscaping and harvest switches on (its
# plates, ready to harvest, the upgrade menu's plates and an option started:
# the job in progress in the same dispatch); the bar and plates printed
# against a transcript. The paint menu of a red house opened from the house
# menu with light blue hovered against a picture, and its back button.
# $1 tvtool, $2 the data folder, $3 the goldens, $4 the texts. TV_UPDATE_GOLDEN=1
# writes the goldens instead of comparing them.
. "$(dirname "$0")/../../support/script.sh"
set -u
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
D=$(cd "$2" && pwd)
GOLD="$3/bar"
TEXTS="$4"
W=$t

run() { "$T" town run --data "$D" --texts "$TEXTS" --track 5 --level 1 --mode 1 "$@"; }
{
  echo "# offer on a lot"
  run --owns 0 --money 1000 -e "bar; select 0; list 0; run 16; force offer; run 16; print bar;
    print plate; plates; press 3351; run 16; print bar"
  echo "# taxes due"
  run --owns 1 --money 1000000 -e "bar; select 0; run 12016; force tax; run 16; print bar;
    print plate; plates; press 3395; run 16; print bar"
  echo "# farm with both switches"
  run --owns 42,20 --money 100000 --farmers 20 --workers 20 --materials 100000 -e "bar; select 0;
    menu 39; print bar; print plate; plates; state 0 27; menu 39; print bar; hover 3037;
    print plate; state 0 0; menu 39; press 3027; run 16; print bar; print plate; plates;
    press 4232; print bar"
} > "$W/plot_menus.txt"
tv_golden "$W/plot_menus.txt" "$GOLD/plot_menus.txt" || fail "plot menus transcript"

out=$(run --owns 1 --money 100000 --workers 20 --materials 100000 -e "bar; plot 0 paint 5;
  select 0; menu 13; command 3034; run 16; hover 3412; shot $W/paint.png; press 3354; run 16;
  print bar" | grep -e '^@[0-9]* menu')
[ "$out" = "@0 menu 1
@0 menu 13
@0 menu 20
@48 menu 13" ] || fail "paint menu: $out"
tv_golden "$W/paint.png" "$GOLD/paint_menu.png" || fail "paint menu differs from its golden"
echo ok
