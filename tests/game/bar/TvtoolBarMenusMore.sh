#!/bin/sh
# The bar menus no control of the game opens, under tvtool town run: the
# buy-house spinner (17) on a house of each value tier, its bounds and its
# buy; the construct-shop (22), construct-hotel (33) and more-houses (11)
# menus on the career track and on the endless track, with their plates;
# the hotel's topics by houses owned; pictures of the spinner and of the
# more-houses menu hovered on a model.
# $1 tvtool, $2 the data folder, $3 the goldens, $4 the texts. TV_UPDATE_GOLDEN=1
# writes the transcript and pictures instead of comparing them.
. "$(dirname "$0")/../../support/script.sh"
set -u
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
D=$(cd "$2" && pwd)
GOLD="$3/bar"
TEXTS="$4"
W=$t
golden() { tv_golden "$W/$1" "$GOLD/$1" || fail "$1 differs from its golden"; }
town() { "$T" town run --data "$D" --texts "$TEXTS" "$@"; }

{
  # Houses worth 50,000, 150,000, 300,000 and 600,000 (the four steps).
  echo "# the spinner per house"
  town --owns 1,3,4,5 --track 5 --level 1 --mode 1 --money 100000000 -e "bar; select 0; menu 17;
    print bar; menu 0; select 1; menu 17; print bar; menu 0; select 2; menu 17; print bar;
    menu 0; select 3; menu 17; print bar" | grep -v -e tab -e counters
  echo "# less money than the house is worth: down to the floor, up to the money"
  town --owns 1 --track 5 --level 1 --mode 1 --money 2500 -e "bar; select 0; menu 17; print bar;
    command 3371; command 3371; command 3371; print bar; command 3370; command 3370; command 3370;
    print bar" | grep -e number -e '^@[0-9]* menu'
  echo "# buy: the plot's own menu after the command, nothing bought"
  town --owns 1 --track 5 --level 1 --mode 1 --money 100000 -e "bar; plot 0 owner 0; select 0;
    menu 17; command 3370; command 3372; print bar" |
    grep -e number -e counters -e '^@[0-9]* menu' -e 'cmd'
  for track in "2 --level 5" "5 --level 1 --mode 1"; do
    echo "# shops, hotels and more houses, track $track"
    # shellcheck disable=SC2086
    town --owns 0 --track $track --money 1000000 --workers 40 --materials 1000000 -e "bar;
      select 0; menu 22; print bar; plates; menu 33; print bar; plates; menu 11; print bar; plates" |
      grep -v -e counters -e 'tab [0-9]'
  done
  echo "# hotels for a player with four houses"
  town --owns 0,1,1,1,1 --track 5 --level 1 --mode 1 --money 1000000 --workers 40 \
    --materials 1000000 -e "bar; select 0; menu 33; print bar" | grep button
  echo "# reached by commands: 3049 in the lot menu, 3356 in the construct-house menu, back"
  town --owns 0 --track 5 --level 1 --mode 1 -e "bar; select 0; menu 9; command 3049; menu 10;
    command 3356; command 3354" | grep -e '^@[0-9]* menu' -e cmd
  echo "# the hotel's topic by houses owned"
  for owns in 0 0,1 0,1,1 0,1,1,1 0,1,1,1,1; do
    town --owns $owns --track 5 --level 1 --mode 1 -e "bar; select 0; menu 33; press 4201" |
      grep talk
  done
} > "$W/unopened_menus.txt"
golden unopened_menus.txt

town --owns 4 --track 5 --level 1 --mode 1 --money 100000 -e "bar; select 0; menu 17; command 3371;
  run 32; shot $W/spinner.png" > /dev/null
golden spinner.png
town --owns 0 --track 5 --level 1 --mode 1 --money 1000000 --workers 2 --materials 1000000 -e "bar;
  select 0; menu 11; hover 3066; run 32; shot $W/more_houses.png" > /dev/null
golden more_houses.png
echo ok
