#!/bin/sh
# tvtool talk: the sample archive's talk files (a level topic over the mayor's
# one, then falling through), every mayor and neighbourhood the levels name
# speaking lines of its own, a folder of talk files with a numbering gap and a seeded
# shuffle, a saved record restored over a fresh load, a refused record and a
# missing required file. $1 tvtool, $2 the data folder.
. "$(dirname "$0")/../../support/script.sh"

"$1" talk --data "$2" 2 1 1 1 -e "topic intro; next Intro 3; topic Nobody" >"$t/a"
grep -qx 'init 1' "$t/a"
grep -qx 'slot 3 Level topics 22' "$t/a"
grep -q '^topic Intro group Level mood 2 bubble 0 colour 0 loop 0 chain 1 seed 0 next 0 lines 2$' "$t/a"
grep -q '^  line 1 adj 0,0 bytes 112 ms 13333 "Welcome' "$t/a"
[ "$(grep -c '^next Intro' "$t/a")" = 3 ]
grep -q '^next Intro "Come in, come in, my friend' "$t/a"
grep -qx 'topic Nobody none' "$t/a"

# Every mayor and neighbourhood the levels name speaks lines of its own.
for p in 1 2 3 4 5 6 7 8; do
  "$1" talk --data "$2" 2 0 1 $p -e "topic Intro; topic Pass; topic Fail; topic LevelPerfect" >"$t/p$p"
  [ "$(grep -c '^topic [A-Za-z]* group Person ' "$t/p$p")" = 4 ]
  grep '^  line 1 ' "$t/p$p" >>"$t/people"
done
for h in 1 2 3 5 9 12 16 19 23 26 30; do
  "$1" talk --data "$2" 2 0 $h 9 -e "topic FirstRain; topic FirstRowdyNeighbors" >"$t/h$h"
  [ "$(grep -c '^topic [A-Za-z]* group Hood ' "$t/h$h")" = 2 ]
  grep '^  line 1 ' "$t/h$h" >>"$t/hoods"
done
[ -z "$(sed 's/.*ms [0-9]* //' "$t/people" | sort | uniq -d)" ]
[ -z "$(sed 's/.*ms [0-9]* //' "$t/hoods" | sort | uniq -d)" ]

# A folder of talk files: line 3 missing ends the topic; FontAdj defaults; the shuffle
# follows the seed and a restored record brings the saved order back.
l="$t/loose"
mkdir -p "$l/Talks/Tracks/Track2"
printf '[Hi]\ntext1=one\ntext2=t\\"wo\nFontAdj2=30\nFontAdjY2=-5\ntext4=four\n' >"$l/Talks/General.vkf"
printf '[Mix]\nRandomize=true\nLoop=true\ntext1=a\ntext2=b\ntext3=c\ntext4=d\ntext5=e\n' >"$l/Talks/Worker.vkf"
printf '[Globe]\ntext1=g\n' >"$l/Talks/Tracks/Track2/Glober.vkf"
"$1" talk --rez "$l" --seed 7 2 1 1 1 -e "topic hi; topic mix; next mix 2; save $t/rec" >"$t/b"
grep -qx 'groups 3' "$t/b"
grep -q '^topic Hi .* lines 2$' "$t/b"
grep -qx '  line 2 adj 30,-5 bytes 4 ms 5000 "t\\"wo"' "$t/b"
grep '^  line' "$t/b" | tail -5 >"$t/order7"
"$1" talk --rez "$l" --seed 7 2 1 1 1 -e "topic mix" | grep '^  line' >"$t/again7"
cmp "$t/order7" "$t/again7"
"$1" talk --rez "$l" --seed 8 2 1 1 1 -e "restore $t/rec; topic mix" >"$t/c"
grep -q '^topic Mix .* next 2 lines 5$' "$t/c"
grep '^  line' "$t/c" | cmp - "$t/order7"
printf 'junk' >"$t/bad"
if "$1" talk --rez "$l" 2 1 1 1 -e "restore $t/bad" >/dev/null 2>&1; then exit 1; fi

# A required file missing: the groups before it stay.
rm "$l/Talks/Worker.vkf"
"$1" talk --rez "$l" 2 1 1 1 >"$t/d"
grep -qx 'init 0' "$t/d"
grep -qx 'groups 1' "$t/d"
exit 0
