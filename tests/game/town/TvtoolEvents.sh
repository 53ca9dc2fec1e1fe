#!/bin/sh
# tvtool town run with the timed events and the mouse, on the sample town of
# career level 23: TvtoolEvents.sh TVTOOL BUILT_DATA_FOLDER
set -eu
T="$1"
BUILT=$(cd "$2" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

TOWN="--plots Level23 --layout Level23 --rez $BUILT/TOVARRA5.rez --level 23 --money 100000
  --workers 5 --farmers 3"
# Plot 0 is the player's Bungalow, listed so that buyers make offers.
RUN="events on; state 0 3; run 600000; print events"

# Ten minutes twice with one seed: the same log.
"$T" town run $TOWN --seed 7 -e "$RUN" > "$W/a"
"$T" town run $TOWN --seed 7 -e "$RUN" > "$W/b"
cmp "$W/a" "$W/b" || fail "one seed, two logs"
# Every kind that can fire did; mail waits for the deck, tax and medic never fire.
for k in damage sell offer rowdy smoke illness harvest; do
  grep -q "^@[0-9]* $k " "$W/a" || fail "no $k firing"
done
if grep -q "^@[0-9]* \(mail\|tax\|medic\) " "$W/a"; then fail "mail, tax or medic fired"; fi

# The spacing: one firing a frame; 3 s after any firing (1.4 s for mail) and 40 s
# after a service firing for the service kinds, less at most the frame (16 ms)
# in which the countdown runs out; nothing in the last 4 s before a rent
# collection (the collection holds the events 3 s: "events held 3000").
spacing() {
  awk '
    function bad(m) { print "FAIL: " m > "/dev/stderr"; failed = 1 }
    / events held 3000$/ { rent[++nr] = substr($1, 2) + 0; next }
    $2 ~ /^(damage|sell|offer|tax|mail|rowdy|smoke|medic|illness|harvest)$/ {
      t[++n] = substr($1, 2) + 0; k[n] = $2
    }
    END {
      for (i = 2; i <= n; i++) {
        gap = t[i] - t[i - 1]
        if (gap <= 0) bad("two firings at " t[i])
        if (gap < (k[i] == "mail" ? 1400 : 3000) - 16) bad(k[i] " " gap " ms after " k[i - 1])
      }
      for (i = 1; i <= n; i++) {
        if (k[i] !~ /^(rowdy|smoke|medic|illness|harvest)$/) continue
        for (j = i + 1; j <= n && t[j] - t[i] < 40000 - 16; j++)
          if (k[j] ~ /^(rowdy|smoke|medic|illness)$/) bad(k[j] " at " t[j] " after " k[i] " at " t[i])
      }
      for (r = 1; r <= nr; r++)
        for (i = 1; i <= n; i++)
          if (t[i] > rent[r] - 3968 && t[i] <= rent[r]) bad(k[i] " at " t[i] " before the rent at " rent[r])
      if (n < 10 || nr < 10) bad(n " firings, " nr " rent collections")
      exit failed
    }' "$1"
}
spacing "$W/a" || fail "spacing"
"$T" town run $TOWN --seed 3 --mode 1 --level 3 -e "$RUN" > "$W/endless"
spacing "$W/endless" || fail "spacing in the endless mode"

# All goals met: nothing fires in the career, the endless mode goes on; outside
# normal play nothing fires.
out=$("$T" town run $TOWN --goals-met -e "$RUN" | grep -c '^@[0-9]* [a-z]* plot' || true)
[ "$out" = 0 ] || fail "goals met: $out firings"
"$T" town run $TOWN --goals-met --mode 1 --level 3 -e "$RUN" | grep -q '^@[0-9]* sell plot' \
  || fail "goals met in the endless mode"
out=$("$T" town run $TOWN --substate 5 -e "$RUN" | grep -c '^@[0-9]* [a-z]* plot' || true)
[ "$out" = 0 ] || fail "sub-state 5: $out firings"

# Save half way, restore and go on: the firings after the save come again.
"$T" town run $TOWN -e "events on; state 0 3; run 200000; save $W/e.sav; run 100000; print events" \
  | awk '$1 ~ /^@/ && substr($1, 2) + 0 > 200000 && $2 ~ /^(damage|sell|offer|rowdy|smoke|illness|harvest)$/' \
  > "$W/whole"
"$T" town run $TOWN -e "restore $W/e.sav; events on; run 100000; print events" \
  | awk '$2 ~ /^(damage|sell|offer|rowdy|smoke|illness|harvest)$/' > "$W/resumed"
[ -s "$W/whole" ] || fail "no firings after the save"
diff -u "$W/whole" "$W/resumed" || fail "resumed run"

# Forcing on the fresh town: strikes where a picker finds a plot, whatever the
# timers; damage needs a house some time at rest.
out=$("$T" town run $TOWN -e "force damage; force smoke; frames 1; force damage; force sell
  force mail; force offer; goalsmet 1; force rowdy; force sell" | grep '^force')
echo "$out" | sed -n 1p | grep -q '^force damage: refused$' || fail "force damage at 0: $out"
echo "$out" | sed -n 2p | grep -q '^force smoke plot [0-9]* state 20$' || fail "force smoke: $out"
echo "$out" | sed -n 3p | grep -q '^force damage plot [0-9]* state 1$' || fail "force damage: $out"
echo "$out" | sed -n 4p | grep -q '^force sell plot [0-9]* state 3$' || fail "force sell: $out"
[ "$(echo "$out" | sed -n '5,7p')" = "force mail: refused
force offer: refused
force rowdy: refused" ] || fail "refusals: $out"
echo "$out" | sed -n 8p | grep -q '^force sell plot' || fail "sell ignores the goals: $out"

# With a deck of one community-chest card, forced mail puts it on a house of
# the player.
printf '[Card]\nText=Hello\nMoney=10\n' > "$W/mail.vkf"
out=$("$T" town run $TOWN --mail "$W/mail.vkf" -e "force mail" | grep '^force')
echo "$out" | grep -q '^force mail plot [0-9]* state 17$' || fail "force mail with a deck: $out"

# --dialog: selecting the card's plot opens the mail dialog there; OK when it
# can be read; the town waits meanwhile and the bar ignores the mouse.
out=$("$T" town run $TOWN --mail "$W/mail.vkf" --dialog -e "state 1 17; click 380 196; run 3000" |
  grep 'dialog\|ignoremouse\|^click')
[ "$out" = '@0 dialog opened at 380,170 money 10 "Hello"
click 380 196: plot 1 selected 1 menu 13 post 45264 0
@0 bar ignoremouse 1
@16 dialog substate 1
@624 dialog substate 2
@1392 dialog substate 3
@1408 dialog command 42032 0
@1808 dialog substate 4
@2320 dialog command 45228 0
@2320 dialog command 45248 10
@2320 dialog closed
@2320 bar ignoremouse 0' ] || fail "mail dialog: $out"

# Clicks: the plot hit, the selection, the menu and the command posted.
out=$("$T" town run $TOWN -e "click 150 196; click 150 650; state 1 26; click 380 196
  click 1000 40; move 610 520; move 1000 40; state 2 3; click 610 190; print events")
[ "$out" = "click 150 196: plot 0 selected 0 menu 13
@0 cue HouseSounds_PlotSelected
@0 bar menu 13
click 150 650: plot -1 selected 0 menu none (not handled)
state 1: state 26
@0 bar datachange
click 380 196: plot 1 selected 1 menu 13 post 45254 0
@0 cue HouseSounds_PlotSelected
@0 bar datachange
@0 post 45254 0
@0 bar menu 13
click 1000 40: plot -1 selected -1 menu 1 (not handled)
@0 bar menu 1
move 610 520: plot 10 hover 10
move 1000 40: plot -1 hover -1 (not handled)
state 2: state 3
@0 bar datachange
click 610 190: plot 2 selected 2 menu 29
@0 cue HouseSounds_PlotSelected
@0 bar menu 29
@0 click 150 196: plot 0 selected 0 menu 13
@0 click 150 650: plot -1 selected 0 menu none (not handled)
@0 click 380 196: plot 1 selected 1 menu 13 post 45254 0
@0 click 1000 40: plot -1 selected -1 menu 1 (not handled)
@0 click 610 190: plot 2 selected 2 menu 29" ] || fail "clicks: $out"
echo ok
