#!/bin/sh
# tvtool goals eval, record, level and cheats: TvtoolGoals.sh TVTOOL DATA
# (DATA: the built sample data folder). TV_UPDATE_GOLDEN=1 rewrites the
# golden of the goal strip.
set -eu
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
D="$2"
cd "$(dirname "$0")/.."
fail() { echo "FAIL: $*" >&2; exit 1; }
X="--texts ../../data/rez/info/lang-english.vkf"

# Houses and the full town: a house goal unmet once sold (with its cues), a
# full town held by a running demolition (which leaves its plot an empty lot
# when done), sales and constructions counted.
out=$("$T" goals eval $X --owns 2,0,0 --goal HOUSE,2,1 --goal FULL --goal sell,1 --goal 8,2 \
  -e "run 100; sell 0; job 1 4 2; run 1000; build 1 3 1; build 2 1 1; run 1500; count constructs; count constructs")
[ "$out" = '@0 goal 1 type 2 met "Own 1 Farmhouse" mini "1 Farmhouse"
@0 goal 2 type 17 unmet "Fill every lot of the town (2 to go)" mini "Fill every lot"
@0 goal 3 type 7 unmet "Sell 1 building" mini "Sell 1"
@0 goal 4 type 8 unmet "Build 2 buildings" mini "Build 2"
@112 cue BarSounds_GoalUncheck
@112 cue BarSounds_GoalCheck
@112 goal 1 type 2 unmet "Own 1 Farmhouse" mini "1 Farmhouse"
@112 goal 3 type 7 met "Sell 1 building" mini "Sell 1"
@112 cue HouseSounds_JobStart
@112 loop GAME_HOUSE_DEMOLISH 100
@1120 goal 2 type 17 unmet "Fill every lot of the town (1 to go)" mini "Fill every lot"
@1120 goal 2 type 17 unmet "Fill every lot of the town" mini "Fill every lot"
@2112 bar datachange
@2112 bar datachange
@2112 loop GAME_HOUSE_DEMOLISH stop fade
@2112 cue HouseSounds_JobDoneDemolish
@2624 goal 2 type 17 unmet "Fill every lot of the town (1 to go)" mini "Fill every lot"
@2624 goal 4 type 8 unmet "Build 2 buildings (1 to go)" mini "Build 2"
@2624 cue BarSounds_GoalCheck
@2624 goal 4 type 8 met "Build 2 buildings" mini "Build 2"' ] || fail "houses: $out"

# Improvements: upgrades of a model, paint, donating banks.
out=$("$T" goals eval $X --owns 4,4,40 --goal UPGRADE2,2,4 --goal PAINT,1,0,5 --goal DONATE,1 \
  -e "plot 0 level 2; plot 1 level 1; plot 1 level 3; plot 0 paint 5; plot 2 donating 1" | grep -c cue)
[ "$out" = 3 ] || fail "improvements: $out"

# Appeal: a house below 0 unmeets the goal until the town counts its appeal
# again, which tells the bar that the house's figures moved.
out=$("$T" goals eval $X --owns 1,1 --goal NONNEGAPPEAL -e "plot 0 appeal -2; run 16" | tail -n 5)
[ "$out" = '@0 cue BarSounds_GoalUncheck
@0 goal 1 type 25 unmet "Leave no house unhappy (1 unhappy)" mini "No unhappy houses"
@16 bar datachange
@16 cue BarSounds_GoalCheck
@16 goal 1 type 25 met "Leave no house unhappy" mini "No unhappy houses"' ] || fail "appeal: $out"

# Money and workers from the player; nothing moves outside play.
out=$("$T" goals eval $X --money 9000 --goal MONEY,0 --goal WORKERS,2 -e "earn 1000; addworkers 2")
[ "$(echo "$out" | grep -c ' met ')" = 2 ] || fail "player: $out"
out=$("$T" goals eval $X --money 9000 --substate 1 --goal MONEY,0 -e "earn 1000")
[ "$(echo "$out" | grep -c ' met ')" = 0 ] || fail "outside play: $out"

# The level's own text for slot 1 (career, track 2, level 5), not for slot 2.
out=$("$T" goals eval --texts data/goals.vkf $X --goal BUY,3 --goal HOUSE,2,3 -e "run 16")
[ "$out" = '@0 goal 1 type 6 unmet "Level five: 3" mini "Buy 3 buildings"
@0 goal 2 type 2 unmet "Own 3 Farmhouses" mini "3 Farmhouses"' ] || fail "custom: $out"

# Every kind's record, with and without a trigger goal, reads back byte for byte.
goals=""
for g in NONE MONEY,0 HOUSE,2,3 COUNT,2 BLUEPRINT,4 BUY,3 SELL,2 CONSTRUCT,2 RENT,0 10,2 \
  INSPECT,1 PERMIT,1 PREMIER,3,2 DONATE,1 UPGRADE,2,0,7,2 FOURSTAR,1 FULL EMPTY,3 WORKERS,5 \
  DEMOLISH,1 REPAIR,2 APPEAL,-10 PAINT,2,0,5 LANDSCAPE LANDSCAPEFARMS NONNEGAPPEAL \
  HOUSEAPPEAL,2,10,4 MINAPPEAL,-3 OWNTYPE,2,2,3 29,1 NORUNDOWN BUYTYPE,3,2 FARMERS,2 \
  SICKNESS,2 UPGRADE5,1,1 BLUE,1 HOUSEAPPEAL_6BR,1,1; do
  goals="$goals --goal $g"
done
for t in "" "--trigger BUYTYPE,3,2" "--trigger HOUSEAPPEAL,2,10,4"; do
  # shellcheck disable=SC2086
  recs=$("$T" goals record $goals $t) || fail "records $t"
  [ "$(echo "$recs" | wc -l)" = 37 ] || fail "records $t: $recs"
  # shellcheck disable=SC2046
  [ "$("$T" goals record $(printf ' --load %s' $recs))" = "$recs" ] || fail "read back $t"
done
# A house goal of model 3 hidden behind a paint trigger goal of colour 7.
[ "$("$T" goals record --goal HOUSE,3,1 --trigger GREEN,1)" = \
  0200000000000000010000000000000000000000010000001700000000000000000000000000000000000000000000000100000000000000070000000300000001000000 ] \
  || fail "record layout"
if "$T" goals record --load 0200000000000000010000000000000000000000010000002000000000 2>/dev/null; then
  fail "unknown trigger type"
fi

# Cheat codes: a debug code, a real one after a pause; a wrong key spoils the next.
out=$("$T" goals cheats --keys "Q@0 X@150 R@300 A@400 T@500 E@600 Q@3000 X@3100 M@3200 O@3300 \
N@3400 E@3500 Y@3600 S@3700 B@3800 Q@3900 X@4000 R@4100 A@4200 T@4300 E@4400")
[ "$out" = '@600 command 44150 cheater 0
@3700 command 45245 cheater 1
cheater 1 record 01000000' ] || fail "cheats: $out"
# A level's goals as a level start sets them up, with the trigger goal of its
# level file; the record round-trips byte for byte and a cut one is refused.
L=../../data/rez/maps/tracks/track2/levels/Level03.vkf
tmp=$(mktemp -d)
out=$("$T" goals level --track 2 --level 3 --file $L --save "$tmp/rec")
echo "$out" | grep -q '^slot 2 type 7 hidden trigger 8 timer 5000$' || fail "level: $out"
[ "$("$T" goals level --load "$tmp/rec" --save "$tmp/rec2")" = "$out" ] || fail "level load"
cmp -s "$tmp/rec" "$tmp/rec2" || fail "level record"
head -c 20 "$tmp/rec" >"$tmp/cut"
if "$T" goals level --load "$tmp/cut" 2>/dev/null; then fail "cut record"; fi

# Played, with the level's mayor: the sales goal is revealed 5000 ms of
# silent frames after its trigger (a building) is met, the mayor's 2000 ms
# test line not counted; the money goal, met while hidden, waits for the
# mayor to finish announcing the sales goal.
out=$("$T" goals level $X --track 2 --level 3 --data "$D" --owns 2 --step 100 \
  --money 120000 --save "$tmp/run" \
  -e "run 500; count constructs; talk mayor 2000; run 8000; count sells; count constructs; run 10000")
[ "$out" = 'slot 1 type 8 visible trigger 0 timer 0
slot 2 type 7 hidden trigger 8 timer 5000
slot 3 type 1 hidden trigger 7 timer 0
slot 4 empty
@0 strip " # Build 2     "
@100 goal 3 type 1 met
@7500 cue Sounds_GoalRevealed
@7500 reveal goal 2 topic NewGoal2
@7500 strip " # Build 2     # Sell 2     "
@8600 cue BarSounds_GoalCheck
@8600 goal 1 type 8 met
@15000 events held 3000
@15000 bar datachange
@17800 cue Sounds_GoalRevealed
@17800 reveal goal 3 topic NewGoal3
@17800 strip " # Build 2     # Sell 2     # $115,000 cash"' ] || fail "level run: $out"
out=$("$T" goals level --load "$tmp/run")
[ "$out" = 'slot 1 type 8 visible trigger 0 timer 0
slot 2 type 7 visible trigger 8 timer 0
slot 3 type 1 visible trigger 7 timer 0
slot 4 empty' ] || fail "level run record: $out"
# The level file given: the money goal, met at once, is announced at once.
out=$("$T" goals level $X --track 2 --level 3 --file ../../data/rez/maps/tracks/track2/levels/Level03.vkf \
  --data "$D" --step 100 -e "count sells; run 100" | grep reveal)
[ "$out" = '@100 reveal goal 3 topic NewGoal3' ] || fail "level run file: $out"
# The strip of career level 4 as the game draws it into GAME_GOALS_MINI image 1.
"$T" goals level --track 2 --level 4 --data "$D" --mini "$tmp/mini.png" >/dev/null
tv_golden "$tmp/mini.png" data/goals_mini_level4.png || fail "strip picture differs (see $tmp)"
if "$T" goals level --track 2 --level 4 --mini "$tmp/m.png" 2>/dev/null; then fail "mini without data"; fi
# Only this runner has a mayor.
if "$T" town run -e "talk mayor 5" 2>/dev/null; then fail "town run talk"; fi
# The goal editor: a money goal added behind the one goal of level 1 and
# written with the edited time into the developer folder.
out=$(XDG_DATA_HOME="$tmp/xdg" "$T" goals edit --track 2 --level 1 \
  -e "set 1038 12; hit 2255; set 2203 5000; ok" | grep -E '^(result|LevelTimeSecs|Goal2_)')
[ "$out" = 'result 1
LevelTimeSecs=720
Goal2_Type=1
Goal2_Name=Money
Goal2_Data1=5000
Goal2_Data2=0
Goal2_Data3=0
Goal2_Data4=0' ] || fail "goals edit: $out"
[ "$("$T" goals dump --track 2 --rez ../../data/rez | grep -c '^Level [0-9]')" = 45 ] || fail "goals dump"
rm -rf "$tmp"
echo ok
