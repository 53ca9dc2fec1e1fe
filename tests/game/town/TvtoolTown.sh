#!/bin/sh
# tvtool town model, house, job and run: TvtoolTown.sh TVTOOL
set -eu
T="$1"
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
[ "$out" = "next slot 1: rent 300 value 47000" ] || fail "rundown next slot: $out"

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
# 12 s with a Tax Office at half speed; the timer's first frame runs at full speed
# (it starts inside the update, after the speed was set).
out=$("$T" town run --owns 1,1,40 -e "timemod 0.5; run 24000")
[ "$out" = "@23984 bar datachange
@23984 town rent anis
@23984 town events held 3000" ] || fail "rent at half speed with a Tax Office: $out"
"$T" town run --owns 1,1,40 -e "timemod 0.5; run 24000; print player" | grep -q 'money 1500 ' \
  || fail "rent collected"
if "$T" town run -e "fly 3" 2>/dev/null; then fail "unknown verb"; fi
echo ok
