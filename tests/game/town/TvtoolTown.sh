#!/bin/sh
# tvtool town model, house, job, run, load and mail: TvtoolTown.sh TVTOOL BUILT_DATA_FOLDER
set -eu
T="$1"
BUILT=$(cd "$2" && pwd)
cd "$(dirname "$0")/data"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The whole model table against the figures typed from the tables.
"$T" town model all | diff -u models.golden - || fail "model all"
if "$T" town model 45 >/dev/null; then fail "model 45 has no record"; fi
[ "$("$T" town model 45)" = "model 45: no record; type 0 picture 132x112 offset 15 first career level 99" ] \
  || fail "model 45"
"$T" town model 42 --texts ../../../../data/rez/info/lang-english.vkf | grep -q 'name "Crop Farm" plural "Crop Farms"' || fail "texts"

out=$("$T" town house --model 38 --slots 0,1,2,3 --appeal 95 | sed -n 2,6p)
[ "$out" = "rent 0
value 12089950
tax 1208500
low ball 8462950
offer less 10276450" ] || fail "house: $out"
out=$("$T" town house --model 2 --slots 0 --rundown | grep 'next slot 1')
[ "$out" = "next slot 1: rent 300 value 47900" ] || fail "rundown next slot: $out"

[ "$("$T" town job --type 3 --seconds 15 --lightning | sed -n '1p;$p')" = "job type 3 duration 7500 lightning yes
frame 469 elapsed 7504 percent 100" ] || fail "lightning construct"
[ "$("$T" town job --type 7 --seconds 1 --rain --delta 6 | sed -n 2p)" = "frame 1 elapsed 5 percent 1" ] \
  || fail "rain floor"
[ "$("$T" town job --type 13 --seconds 8 --lightning | tail -n 1)" = "frame 500 elapsed 8000 percent 100" ] \
  || fail "service job keeps its time"
if "$T" town job --type 3 --seconds 1 --substate 3 >/dev/null; then fail "sub-state 3 advanced"; fi

out=$("$T" town run --money 99999990 --workers 98 -e "earn 100; hire 2; hire 0; run 5008; print player")
[ "$out" = "hire 2: refused
hire 0: started
@5008 bar splash 145 700 _WHITE
@5008 bar flash 2
@5008 cue BarSounds_WorkerResGetDone
@5008 bar datachange
@5008 money 99949999 materials 0 workers 99 (sick 0, on jobs 0, free 99) farmers 0 (sick 0, on jobs 0, free 0) flags 0" ] \
  || fail "run: $out"
# 12 s with a Tax Office at half speed (the appeal of -20); the timer's first frame runs at full speed
# (it starts inside the update, after the speed was set).
out=$("$T" town run --owns 1,1,40 -e "timemod 0.5; run 24000")
[ "$out" = "@23984 events held 3000
@23984 bar datachange" ] || fail "rent at half speed with a Tax Office: $out"
"$T" town run --owns 1,1,40 -e "timemod 0.5; run 24000; print player" | grep -q 'money 1650 ' \
  || fail "rent collected"
if "$T" town run -e "fly 3" 2>/dev/null; then fail "unknown verb"; fi

# The fixture town, worked by hand: sections 2 and 6 refused, 25 not read; the
# rundown Townhome fixed on plot 1 (100 path points, no own point added), the
# prime lot on plot 2; the four free plots take two Bungalows and a Tax Office
# for the player and one of the five game houses asked. Appeal: Townhome -10,
# Tax Office -20. Rent: 2 x 750 collected, 1500 / 10 Tax Office bonus.
TOWN="--plots-file town_plots.vkf --layout-file town_layout.vkf"
out=$("$T" town load $TOWN)
echo "$out" | grep -q '^plot 1 at 300,200 path 100 model 3 owner 1 state 18 prime 0 rundown 1 ' || fail "rundown plot: $out"
echo "$out" | grep -q '^plot 2 at 500,200 path 1 model 0 owner 0 state 0 prime 99 rundown 0 ' || fail "prime lot"
echo "$out" | grep -q '^plot 0 at 100,200 path 3 ' || fail "path of plot 0"
[ "$(echo "$out" | grep -c '^plot ')" = 6 ] || fail "six plots"
free=$(echo "$out" | grep -E '^plot [0345] ' | sed 's/.* model \([0-9]*\) owner \([0-9]\).*/\1\/\2/' | sort | tr '\n' ' ')
[ "$free" = "1/1 1/1 2/0 40/1 " ] || fail "free plots: $free"
echo "$out" | grep -Eq '^plots 6 order [0345] [0345] [0345] [0345] 1 2$' || fail "order"
echo "$out" | grep -q '^sprite 1 at 50,60 z 3 image MAPS_SPRITES_FOUNTAIN ani GAME_CYCLE100$' || fail "sprite"
[ "$(echo "$out" | grep -c '^sprite ')" = 1 ] || fail "a sprite without an image"
echo "$out" | grep -q '^appeal -30$' || fail "appeal"
echo "$out" | grep -q '^rent collectable 1650 potential 1650$' || fail "rent"
echo "$out" | grep -q '^net worth collectable 167500 potential 100000$' || fail "net worth"
# 12 s with the Tax Office, at half speed for the negative appeal.
[ "$("$T" town run $TOWN -e "collect")" = "@23984 events held 3000
@23984 bar datachange
@23984 collect 1650 money 1650" ] || fail "collect"

# The sample data's towns: twelve plots, the far one on a road of 100 points.
out=$("$T" town load --plots Level03 --layout Level03 --rez "$BUILT/TOVARRA5.rez" --level 3)
[ "$(echo "$out" | grep -c '^plot ')" = 12 ] || fail "sample town: $out"
echo "$out" | grep -q '^plot 11 at 840,490 path 100 ' || fail "sample town's road"
echo "$out" | grep -q '^plot 1 at 380,170 path 4 model 3 owner 0 state 18 prime 0 rundown 1 ' \
  || fail "sample town's rundown plot"

# Levels the game can start set up their towns from the sample data: a few
# of the career (track 2), the bonus track (7) and the endless maps (5), with
# their plots, their layout and their background (the data check asks every
# level's files).
town() { # TRACK LEVEL PLOTS LAYOUT
    out=$("$T" town load --plots "$3" --layout "$4" --rez "$BUILT/TOVARRA5.rez" --track "$1" \
        --level "$2" --map "$3" 2>&1) || fail "town of track $1 level $2: $out"
    [ "$(echo "$out" | grep -c '^plot ')" -ge 12 ] || fail "town of track $1 level $2: $out"
}
town 2 6 Level06 Level06
town 2 45 Level45 Level45
town 7 2 Level71 Level02
town 7 10 Level79 Level10
town 5 3 Level36 Endless3
town 5 8 Level45 Endless8

# One seed lays the town out the same twice; another reorders the free plots.
[ "$("$T" town load $TOWN --seed 5)" = "$("$T" town load $TOWN --seed 5)" ] || fail "same seed"
[ "$("$T" town load $TOWN --seed 5 | grep order)" != "$("$T" town load $TOWN --seed 6 | grep order)" ] \
  || fail "another seed"

# Save, restore and go on prints what the run without a break prints; the
# records come back byte for byte; a damaged file is refused.
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
AFTER="run 31000; print plots; print town; print player; print stats"
"$T" town run $TOWN --money 5000 -e "select 3; run 9000; save $W/a.sav; $AFTER" > "$W/whole"
"$T" town run $TOWN -e "restore $W/a.sav; save $W/b.sav; $AFTER" > "$W/resumed"
cmp "$W/a.sav" "$W/b.sav" || fail "records not byte for byte"
diff -u "$W/whole" "$W/resumed" || fail "resumed run"
cp "$W/a.sav" "$W/c.sav"
printf '\200' | dd of="$W/c.sav" bs=1 seek=$((48 + 4 + 1036 + 8 + 3)) conv=notrunc 2>/dev/null
out=$("$T" town run $TOWN -e "restore $W/c.sav" 2>&1) && fail "damaged restore"
[ "$out" = "restore refused: plot: map y: -2147483448 outside 1-32767" ] || fail "damaged restore: $out"
# A town lot bought at its value (25000) and a Townhome built on it (3 workers, 15 s,
# 300 materials). The first of three trucks waits 250 ms (it first runs on the frame at
# 256), drives 400 + 300 pixels at 0.35 px/ms (2000 ms) and starts the clock on the
# first frame past it, 2272; the job ends 15000 ms later. No snapshot while trucks drive.
JOBS="--plots-file jobs_plots.vkf --money 100000 --workers 5 --materials 1000"
out=$("$T" town run $JOBS --layout-file jobs_layout.vkf -e "state 0 3; buy 0 full; buy 1 full
  construct 0 3; save $W/j.sav; print player; run 2256; print plots; run 16; print plots
  run 15000; print plots; print player; print stats" | grep -v '^plot 1\|^game\|bar\|@15008')
[ "$out" = "state 0: state 3
buy 0: state 0
buy 1: refused
construct 0: state 6
@0 cue Sounds_JobDriveStart
save: refused
@0 money 75000 materials 700 workers 5 (sick 0, on jobs 3, free 2) farmers 0 (sick 0, on jobs 0, free 0) flags 0
plot 0 at 200,300 path 3 model 0 owner 1 state 6 prime 0 rundown 0 time 2256 job 3 data 3 staff 3 waiting 0 of 15000 arrived 0
@2272 cue Sounds_JobWorkerArrive
@2272 cue HouseSounds_JobStart
@2272 loop GAME_HOUSE_CONSTRUCT 100
plot 0 at 200,300 path 3 model 0 owner 1 state 6 prime 0 rundown 0 time 2272 job 3 data 3 staff 3 started 0 of 15000 arrived 1
@2624 cue Sounds_JobWorkerArrive
@2992 cue Sounds_JobWorkerArrive
@17280 cue HouseSounds_FireworkLaunch
@17280 mayor FirstTimeHouse_3 after 500
@17280 profile built 3
@17280 profile type 1
@17280 loop GAME_HOUSE_CONSTRUCT stop fade
@17280 cue HouseSounds_JobDone
plot 0 at 200,300 path 3 model 3 owner 1 state 0 prime 0 rundown 0 time 0 job 0
@17280 money 75000 materials 700 workers 5 (sick 0, on jobs 0, free 5) farmers 0 (sick 0, on jobs 0, free 0) flags 0
level: buys 1 sells 0 constructs 1 demolishes 0 repairs 0 upgrades 0 rent collections 1 restarts 0 inspections 0 permits 0 paints 0 landscapes 0 cleans 0 assigns 0 royalty checks 0 restores 0 harvests 0
level: workers 0 farmers 0 materials 0 materials used 300 income 0 spent 25000 career earnings 0 total 0" ] \
  || fail "buy and build: $out"
# With a Blacksmith: 12 s, halved by lightning to 6000 ms; the trucks drive at 0.45 px/ms,
# 0.045 faster after the first leg: 888.9 + 606.5 ms from the frame at 272, arriving at 1776.
out=$("$T" town run $JOBS --layout-file jobs_layout_speedy.vkf -e "state 0 3; buy 0 full; frames 1
  construct 0 3; run 7744; print plots; run 16; print plots" | grep 'JobStart\|^plot 0')
[ "$out" = "@1776 cue HouseSounds_JobStart
plot 0 at 200,300 path 3 model 0 owner 1 state 6 prime 0 rundown 0 time 7744 job 3 data 3 staff 3 started 5984 of 6000 arrived 3
plot 0 at 200,300 path 3 model 3 owner 1 state 0 prime 0 rundown 0 time 0 job 0" ] \
  || fail "lightning and speedy service: $out"
# town mail on a fixture deck: level ranges and kinds; the trigger card is never
# drawn; a drawn card is used, also in the saved and restored deck.
rm -rf "$W"; W=$(mktemp -d)
out=$("$T" town mail --file mail.vkf --level 50 --draw any --times 3 --save "$W/deck.bin" | sed 1d)
[ "$out" = 'level 50 chance 1 chest 1 triggered 0
draw any: card 1 chance money 500 levels 0-9999 fontadj 0 used 1 "Chance on every level"
draw any: card 3 chest money 0 levels 0-99 fontadj 0 used 1 "Chest up to level 99"
draw any: none' ] || fail "mail draws on level 50: $out"
[ "$(wc -c < "$W/deck.bin")" -eq "$("$T" town mail --file mail.vkf --level 1 --draw any | sed -n 's/.* record //p')" ] \
  || fail "mail record size"
out=$("$T" town mail --deck "$W/deck.bin" --level 1 --draw chance --times 2 | sed 1d)
[ "$out" = 'level 1 chance 1 chest 0 triggered 0
draw chance: card 2 chance money -300 levels 1-2 fontadj 0 used 1 "Chance on levels 1 and 2"
draw chance: none' ] || fail "mail draws after restore: $out"
[ "$("$T" town mail --file mail.vkf --level 150 --draw chest --times 2 | cut -c1-18)" = "cards 5 chance 3 c
level 150 chance 1
draw chest: card 4
draw chest: none" ] || fail "mail chest from level 100"
[ "$(for s in 1 2 3 4; do "$T" town mail --file mail.vkf --level 1 --draw any --seed $s | tail -n 1 | cut -c1-16; done | sort -u)" = "draw any: card 1
draw any: card 2" ] || fail "mail seeds"
head -c 100 "$W/deck.bin" > "$W/cut.bin"
if "$T" town mail --deck "$W/cut.bin" --level 1 --draw any 2>/dev/null; then fail "cut mail record"; fi
echo ok
