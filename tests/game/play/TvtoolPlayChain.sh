#!/bin/sh
# Games quit and continued (tvtool game --continue): quit in play (a level
# resumed there ends as the uninterrupted run does), at the level-start
# sign, after a loss, after a pass and on the way to the globe; the loaded
# sub-state's entry runs again, the travel save opens the globe;
# tvtool save chain lists every record at its size; no file after a game
# over; a damaged file or chain says the saved game could not be read and
# keeps the file aside; a level whose town cannot be read says so at the
# title and keeps the saved game.
# $1 tvtool, $2 the data folder, $3 the goldens. TV_UPDATE_GOLDEN=1 writes
# the transcripts instead of comparing them.
set -e
. "$(dirname "$0")/../../support/golden.sh"
t=$(mktemp -d)
[ -n "$TV_SOFT" ] || trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2 GOLD=$3/chain
fail() { echo "FAIL: $*"; [ -n "$TV_SOFT" ] || exit 1; }
# run NAME HOME ARGS...: the transcript without quiet snapshots and sounds.
run() {
    name=$1 home=$2; shift 2
    "$TV" game --data "$DATA" --home "$t/$home" --trace "$@" >"$t/$name.raw" || true
    grep -v -e ' snapshot quiet$' -e ' sound ' "$t/$name.raw" >"$t/$name.txt"
}
golden() { tv_golden "$t/$1.txt" "$GOLD/$1.txt" || fail "$1 transcript"; }
has() { grep -q -- "$2" "$t/$1.txt" || fail "$1: no line '$2'"; }
hasnt() { ! grep -q -- "$2" "$t/$1.txt" || fail "$1: a line '$2'"; }
savefile() { find "$t/$1" -name '*.sav'; }
# The play screen at tick 10: the sign gone, the lead-in asked for.
START="10 sign end
10 post PLAYCMD_SETSUBSTATE 10"

# Quit in play: the chain's records at their sizes; continued, play goes on
# from the saved clocks.
run play2 h2 --play 2:4 --ticks 120 -e "$START
100 print play"
f=$(savefile h2)
[ -n "$f" ] || fail "play2: no save file"
"$TV" save chain "$f" --data "$DATA" >"$t/chain.txt" || fail "chain: refused"
# The game's identifier and start time differ from run to run.
grep -v -e '^trailer 1[89] ' -e '^trailer 20-35 ' "$t/chain.txt" >"$t/chain2.txt"
mv "$t/chain2.txt" "$t/chain.txt"
golden chain
run cont2 h2 --continue --ticks 60 -e "50 print play"
golden cont2
has cont2 'resumed level 4 substate 2'

# A level resumed in play ends as the uninterrupted run does: the same loss
# at the same game time, the same clocks and money after it. The short
# clock brings the goal reminder's arrow; a click sends it away (on the
# town's grass, a point: no control).
END="$START
40 timer 6000
45 earn 500
46 ldown 150 170
46 lup 150 170
90 ldown 150 170
90 lup 150 170"
run whole hw --play 2:4 --ticks 320 -e "$END
300 print play"
run quitend hr --play 2:4 --ticks 120 -e "$END"
run resumed hr --continue --ticks 220 -e "200 print play"
golden resumed
has resumed 'resumed level 4 substate 2'
# ending NAME: the loss's lines without the tick, the last play lines
# without tick and time.
ending() {
    sed -n '/ loss$/,/ signs StartSign /s/^[0-9]* //p' "$t/$1.txt"
    grep ' play [lm][eo]' "$t/$1.txt" | tail -2 | cut -d' ' -f3-
}
ending whole >"$t/whole.end"
ending resumed >"$t/resumed.end"
grep -q 'play money 75500 ' "$t/whole.end" || fail "whole: $(cat "$t/whole.end")"
cmp -s "$t/whole.end" "$t/resumed.end" ||
    fail "resumed: ends otherwise: $(diff "$t/whole.end" "$t/resumed.end")"

# Quit while a hint's arrow stays up (the goal reminder's, until a click):
# continued, the level comes back as it was left, with the rent collected
# meanwhile, not as it was before the hint.
run arrowquit ha --play 2:4 --ticks 1600 --tip-log -e "$START
40 timer 200000
46 ldown 150 170
46 lup 150 170
1599 print play"
has arrowquit 'arrow at .* stay'
has arrowquit ' play money 76500 '
run arrowcont ha --continue --ticks 5 -e "3 print play"
left=$(grep ' play money ' "$t/arrowquit.txt" | cut -d' ' -f3-)
back=$(grep ' play money ' "$t/arrowcont.txt" | cut -d' ' -f3-)
[ "$left" = "$back" ] || fail "arrowcont: $back; left with $left"

# requit SUB SIGN SCRIPT: quit in sub-state SUB, then continued its entry
# runs again and puts up its sign.
requit() {
    run "play$1" "h$1" --play 2:4 --ticks 80 -e "$3"
    has "play$1" " substate $1\$"
    run "cont$1" "h$1" --continue --ticks 20
    has "cont$1" "resumed level 4 substate $1"
    has "cont$1" " signs StartSign $2\$"
}
# At the level-start sign, after a loss, after a pass (the pass code).
requit 9 "1 0" ""
requit 8 "2 500" "$START
40 timer 10"
requit 7 "3 500" "$START
40 post PLAYCMD_PASS"

# On the way to the globe after a city's last level: the globe, not the level.
run travel ht --play 2:5 --ticks 300 -e "$START
40 post PLAYCMD_PASS
60 post SIGNCMD_PASS_CONTINUE"
has travel 'command 42023 46'
run conttravel ht --continue --ticks 20
golden conttravel
hasnt conttravel 'resumed'

# A game over (the developer key x) leaves no file.
run over ho --play 2:4 --ticks 80 -e "$START
40 post PLAYCMD_DEVMODE
50 key X"
has over 'devkey 120 row 12'
[ -z "$(savefile ho)" ] || fail "over: a save file"

# A damaged chain in a valid file: the title and the box that says the saved
# game could not be read, and the file is kept aside.
"$TV" save unpack "$f" "$t/snap.bin"
n=$(stat -c %s "$t/snap.bin")
printf '\003' | dd of="$t/snap.bin" bs=1 seek=$((n - 220 + 164)) conv=notrunc 2>/dev/null
mkdir -p "$t/hd"
cp -r "$t/h2/." "$t/hd/"
"$TV" save pack "$t/snap.bin" "$(savefile hd)"
"$TV" save chain "$(savefile hd)" --data "$DATA" >"$t/damaged.txt" && fail "damaged: taken"
grep -q '^stopped at record 22 trailer ' "$t/damaged.txt" || fail "damaged: $(tail -1 "$t/damaged.txt")"
run contdamaged hd --continue --ticks 20
has contdamaged 'post 42023 3'
has contdamaged 'post 43090 1'
[ -z "$(savefile hd)" ] || fail "damaged: the file is left"
[ -n "$(find "$t/hd" -name '*.sav.bad')" ] || fail "damaged: the file is not kept aside"
# A file that does not read (its version byte changed): the globe, the box
# on it, and the file kept aside as it was.
mkdir -p "$t/hv"
cp -r "$t/h2/." "$t/hv/"
v=$(savefile hv)
printf '\040' | dd of="$v" bs=1 seek=209905 conv=notrunc 2>/dev/null
cp "$v" "$t/bad.sav"
run contversion hv --continue --ticks 20
has contversion 'post 42023 46'
has contversion 'post 43090 1'
has contversion 'state push [0-9]* MESSAGEBOX'
[ -z "$(savefile hv)" ] || fail "version: the file is left"
cmp -s "$t/bad.sav" "$v.bad" || fail "version: the file is not kept aside as it was"

# A level whose town cannot be read (the archive damaged or replaced under
# the game): the title and the box that says so, whether the level is the
# first of the game or comes after a pass; the saved game stays as it was.
mkdir -p "$t/bt/maps/plots" "$t/bd"
cp "$DATA"/* "$t/bd/"
printf '\000broken' >"$t/bt/maps/plots/Level05.vkf"
"$TV" rez pack "$t/bt" "$t/bd/extra.rez" >/dev/null
mkdir -p "$t/hb"
cp -r "$t/h2/." "$t/hb/"
cp "$(savefile hb)" "$t/kept.sav"
# notown NAME: the level left for the title with the box, not frozen in play.
notown() {
    has "$1" 'level 5 cannot be set up: to the title'
    has "$1" 'post 42023 3'
    has "$1" 'post 43090 2'
    has "$1" 'state set 3 TITLE'
    has "$1" 'state push [0-9]* MESSAGEBOX'
}
"$TV" game --data "$t/bd" --home "$t/hb" --trace --play 2:5 --ticks 60 >"$t/notown.txt" || true
notown notown
cmp -s "$t/kept.sav" "$(savefile hb)" || fail "notown: the saved game changed"
"$TV" game --data "$t/bd" --home "$t/hn" --trace --play 2:4 --ticks 260 -e "$START
40 post PLAYCMD_PASS
60 post SIGNCMD_PASS_CONTINUE" >"$t/notown2.txt" || true
notown notown2
run contnotown hn --continue --ticks 20
has contnotown 'resumed level 4 substate 7'
echo ok
