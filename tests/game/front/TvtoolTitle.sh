#!/bin/sh
# tvtool game on the title screen: Space from the logo reaches it, the
# sample being the premium edition (golden); the standard edition without the
# premium button (golden) and with career level 26's premium hint silent;
# premium with both special buttons from a test overlay (golden); a new
# profile from Change profile ends with the name on the title (golden) and
# in the profiles; the title town's verbs: trucks with trails, the
# demolition's explosion with the for-sale icons, a construction and a
# paint wipe, a landscaping's glow, a redraw beside a big house (goldens); a seeded two-minute run traces the same twice and
# builds no model twice before all twenty were built; two constructions
# share one sound loop.
# $1 tvtool, $2 the data folder, $3 the goldens, $4 the sample game.vkf.
# TV_UPDATE_GOLDEN=1 writes the pictures instead.
. "$(dirname "$0")/../../support/script.sh"
. "$(dirname "$0")/../../support/golden.sh"
TV=$1 DATA=$2 GOLD=$3
same() { tv_golden "$1" "$GOLD/$2"; }

# The default build: Space, then the title with its town.
out=$("$TV" game --data "$DATA" --home "$t/a" --ticks 120 --out "$t/a/o" --shot 119 --trace \
  -e "10 key Space")
echo "$out" | grep -qx '10 state set 3 TITLE'
echo "$out" | grep -qx 'ticks 120 state 3 TITLE'
same "$t/a/o/tick0119.png" title_default.png

# The standard edition (the premium switch off by an overlay): no premium
# content button, options and exit at their standard places (golden); career
# level 26 keeps its premium hint to itself once the mayor's welcome is ended,
# where the premium sample says it.
mkdir -p "$t/s/data" "$t/y/info"
cp "$DATA"/* "$t/s/data/"
printf '[EDITION]\nPremium=false\n' >"$t/y/info/edition.vkf"
"$TV" rez pack "$t/y" "$t/s/data/extra.rez" >/dev/null
out=$("$TV" game --data "$t/s/data" --home "$t/s" --ticks 120 --out "$t/s/o" --shot 119 --trace \
  -e "10 key Space")
echo "$out" | grep -qx 'ticks 120 state 3 TITLE'
same "$t/s/o/tick0119.png" title_standard.png
l26="10 sign end
10 post PLAYCMD_SETSUBSTATE 10
300 key Space"
"$TV" game --data "$t/s/data" --home "$t/s26" --play 2:26 --ticks 700 --tip-log -e "$l26" >"$t/s26.txt"
"$TV" game --data "$DATA" --home "$t/p26" --play 2:26 --ticks 700 --tip-log -e "$l26" >"$t/p26.txt"
grep -q 'tips level 26 rule 1: say PremiumLevelsUnlocked' "$t/p26.txt"
if grep -q 'PremiumLevelsUnlocked' "$t/s26.txt"; then exit 1; fi

# Premium with more games and tell a friend: the options and exit move
# aside, the column's buttons show after 1250 and 1500 ms.
mkdir -p "$t/p/data" "$t/x/info"
cp "$DATA"/* "$t/p/data/"
sed -e 's/^MORE_GAMES_BUTTON=false/MORE_GAMES_BUTTON=true/' \
  -e 's/^TELL_FRIEND_BUTTON=false/TELL_FRIEND_BUTTON=true/' "$4" >"$t/x/info/game.vkf"
printf '\n[EDITION]\nPremium=true\n' >>"$t/x/info/game.vkf"
"$TV" rez pack "$t/x" "$t/p/data/extra.rez" >/dev/null
"$TV" game --data "$t/p/data" --home "$t/p" --ticks 90 --out "$t/p/o" --shot 89 \
  -e "10 key Space" >/dev/null
same "$t/p/o/tick0089.png" title_premium.png

# Change profile, New, a name, Return: back on the title with the name.
out=$("$TV" game --data "$DATA" --home "$t/c" --ticks 80 --out "$t/c/o" --shot 79 --trace -e "10 key Space
21 click TITLECMD_CHANGEPROFILE
41 click USERLIST_NEW
55 type Dee
60 key Return")
echo "$out" | grep -q 'state push 30 USERLIST'
echo "$out" | grep -q 'command 44074 44073'
echo "$out" | grep -q 'command 44069 44070'
echo "$out" | grep -qx 'ticks 80 state 3 TITLE'
same "$t/c/o/tick0079.png" title_profile.png
"$TV" profile print --home "$t/c" | grep -qx 'current 1 Dee'

# The town's verbs: trucks, explosion and for-sale icons (red for the
# town's house, blue for the player's), a construction and a paint wipe.
out=$("$TV" game --data "$DATA" --home "$t/v" --ticks 231 --out "$t/v/o" --trace \
  --shot 52 --shot 75 --shot 230 -e "10 key Space
40 titlejob 0 construct 31
40 titlejob 2 paint 3
40 titlejob 11 demolish
40 titleani 3 sale
40 titleani 13 sale
41 titlejob 3 demolish
41 titleani 20 sale
41 print titletown")
echo "$out" | grep -qx '40 @1125 titlejob 0 construct started'
echo "$out" | grep -qx '41 @1150 titlejob 3 demolish refused'
echo "$out" | grep -qx '41 @1150 titleani 20 sale refused'
echo "$out" | grep -qx '41 @1150 titleplot 3 at 610,330 path 3 model 2 owner 0 state 3 job 0 percent 100 lightning 0 started 0'
same "$t/v/o/tick0052.png" title_trucks.png
same "$t/v/o/tick0075.png" title_explosion.png
same "$t/v/o/tick0230.png" title_construct_paint.png

# A landscaping's glow while it is held at full strength: a soft light over
# the house, cut out around it (golden).
"$TV" game --data "$DATA" --home "$t/l" --ticks 347 --out "$t/l/o" --shot 346 \
  --crop 330,260,160,120 -e "10 key Space
40 titlejob 2 landscape" >/dev/null
same "$t/l/o/tick0346.png" title_landscape_glow.png

# Two constructions side by side, the big house ending last: its redraw
# erases its plot's box, which reaches into the well: both stay whole
# (golden).
"$TV" game --data "$DATA" --home "$t/n" --ticks 700 --out "$t/n/o" --shot 699 \
  --crop 0,240,260,200 -e "10 key Space
40 titlejob 1 construct 9
40 titlejob 0 construct 31" >/dev/null
same "$t/n/o/tick0699.png" title_neighbour_redraw.png

# Two minutes twice: the same trace; the first twenty constructions are the
# twenty models, each once.
run() { "$TV" game --data "$DATA" --home "$t/$1" --ticks 4810 --trace -e "10 key Space" |
  grep 'titlejob'; }
run r1 >"$t/r1.txt"
run r2 >"$t/r2.txt"
cmp "$t/r1.txt" "$t/r2.txt"
grep -c 'titlejob done' "$t/r1.txt" | grep -qv '^0$'
models=$(grep 'titlejob start [0-9]* 3 ' "$t/r1.txt" | head -20 | awk '{print $NF}' | sort -n | uniq | wc -l)
built=$(grep -c 'titlejob start [0-9]* 3 ' "$t/r1.txt")
if [ "$built" -ge 20 ]; then [ "$models" = 20 ]; else
  [ "$models" = "$built" ]; fi
# Two constructions at once: the loop plays on when the first ends and
# fades out (500 ms, stopping) only on a tick when the last one ended.
out=$("$TV" game --data "$DATA" --home "$t/s" --ticks 420 --trace --sound-log -e "10 key Space
40 titlejob 0 construct 31
40 titlejob 1 construct 32")
first=$(echo "$out" | grep -m1 'titlejob done [0-9]* 3 ' | cut -d' ' -f1)
[ -n "$first" ]
echo "$out" | grep 'sound start TITLE_CONSTRUCT' | grep -q 'loop 1'
! echo "$out" | grep -q "^$first @[0-9]* sound fade TITLE_CONSTRUCT"
echo "$out" | grep 'sound fade TITLE_CONSTRUCT vol 0 ms 500 stop 1' | cut -d' ' -f1 | while read -r k; do
  [ "$k" -le 10 ] || echo "$out" | grep -q "^$k @[0-9]* titlejob done [0-9]* 3 "
done
exit 0
