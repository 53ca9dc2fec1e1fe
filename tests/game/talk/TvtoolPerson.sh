#!/bin/sh
# tvtool kel's game scene with the advisors on the sample data: transcripts of
# the person and sound logs against tests/game/data/person/NAME.txt, and
# golden frames of the four bubbles. Usage: TvtoolPerson.sh TVTOOL DATA
# GOLDEN_DIR (after a reviewed change: run with TV_UPDATE_GOLDEN=1 to write both).
. "$(dirname "$0")/../../support/script.sh"
set -u
. "$(dirname "$0")/../../support/golden.sh"
T="$1"
D="$2"
G="$3"
W=$t
# The mix's audible and silent lines and the sounds' ends are left out.
run() {
    frames="$1"
    shift
    "$T" kel --data "$D" --frames "$frames" --step 20 --person-log --sound-log -e "$*" |
        grep -v -e ' audible$' -e '^[0-9]* [0-9]* silent$' -e ' end GAME_'
}
check() {
    printf '%s\n' "$2" >"$W/check_$1.txt"
    tv_golden "$W/check_$1.txt" "$G/person/$1.txt" || fail "$1: got
$2"
}
START="at 0 talkload 2 1 1 1"

# A 30-byte line on a mayor who is away: he appears at once, the bubble fades
# in from 400 ms to 650 ms after the line was asked for, leaves 300 ms before
# its stop time with the leave sound, and he goes after 1000 ms of silence.
check short "$(run 400 "$START
at 0 person mayor 1
at 20 talk mayor Hello 0")"

# Pinned: the line starts at once and the mayor stays.
check pinned "$(run 400 "$START
at 0 person mayor 1 pin
at 20 talk mayor Hello 0")"

# A held line: clicks do not end it, the end line does, 250 ms later; then a
# line clicked in its first 2000 ms runs on, and a later click ends it.
check clicks "$(run 600 "$START
at 0 person mayor 1
at 20 talk mayor Hello 0 hold
at 1000 click
at 3000 click
at 4000 end mayor
at 6000 talk mayor Speech 0
at 7000 click
at 9000 click")"

# A chained topic: the level's two-line Intro, the second line 650 ms after
# the first has ended, then silence.
check chain "$(run 1300 "$START
at 0 person mayor 1
at 20 talk mayor Intro 0")"

# The foreman leaves 300 ms after his line, the mayor 1000 ms after his.
check foreman "$(run 400 "$START
at 0 person mayor 1
at 0 person foreman 11
at 20 talk mayor Hello 0
at 20 talk foreman Worker_Cant 0")"

# Wrong words refuse the script.
if "$T" kel --data "$D" -e "at 0 talk nobody Hello 0" >/dev/null 2>&1; then fail "talk nobody"; fi

# The four bubbles: the mayor's small one and the foreman's, the mayor's large
# red-free one, the guide's.
"$T" kel --data "$D" --frames 60 --step 20 --shot 60 --out "$W/small" -e "$START
at 0 person mayor 1
at 0 person foreman 11
at 20 talk mayor Hurry 0
at 20 talk foreman Worker_Hello 0" >/dev/null
"$T" kel --data "$D" --frames 60 --step 20 --shot 60 --out "$W/large" -e "$START
at 0 person mayor 1
at 20 talk mayor Speech 0" >/dev/null
"$T" kel --data "$D" --frames 60 --step 20 --shot 60 --out "$W/guide" -e "$START
at 0 person mayor 10
at 20 talk mayor GlobeIntro 0" >/dev/null
for f in small large guide; do
    name=kel_person_$f.png
    tv_golden "$W/$f/frame0060.png" "$G/$name" || fail "$f differs from $name"
done
echo ok
