#!/bin/sh
# tvtool game: frames every 50 ms across screen changes. Once a change's
# fade has ended, nothing of the screen before may stay: each frame's
# region where the old screen had something equals the settled new screen's.
# $1 tvtool, $2 the data folder.
. "$(dirname "$0")/../../support/script.sh"
TV=$1 DATA=$2
# fade LOG TICK [dark]: one transition at TICK in the --fade-log lines, as
# long as a transition of 650 or 750 ms runs on the clock (384 rows to 1025
# for the closing frame), and at its end the screen is the new picture but
# for the checker's strips past x 999 and y 749, which the next frame brings.
# With dark, the screen it began on was all black.
fade() {
    n=$(grep -c "^$2 fade " "$1") || true
    [ "$n" -eq 1 ] || fail "$1: $n transitions at tick $2"
    dark=${3:-}
    # shellcheck disable=SC2046
    set -- $(grep "^$2 fade " "$1")
    ms=$4 left=$8 old=${10} lit=${12}
    [ "$ms" -ge 384 ] && [ "$ms" -le 1025 ] || fail "tick $1: a transition of $ms ms"
    [ "$left" -eq 0 ] || [ "$left" -eq 36432 ] || fail "tick $1: $left pixels never copied"
    [ "$old" -ge 0 ] && [ "$old" -le "$left" ] || fail "tick $1: $old pixels of the old screen"
    [ -z "$dark" ] || [ "$lit" -eq 0 ] || fail "tick $1: the transition began on $lit lit pixels"
}
# frames NAME LEVEL FIRST LAST SETTLED CROP SCRIPT: level LEVEL played; the
# shots every other tick from FIRST to LAST, each the same as SETTLED's.
frames() {
    name=$1 level=$2 first=$3 last=$4 settled=$5 crop=$6 script=$7
    shots="--shot $settled"
    i=$first
    while [ "$i" -le "$last" ]; do
        shots="$shots --shot $i"
        i=$((i + 2))
    done
    # shellcheck disable=SC2086
    "$TV" game --data "$DATA" --home "$t/h-$name" --play "$level" --ticks "$settled" --out "$t/$name" \
        --crop "$crop" --fade-log $shots -e "$script" >"$t/$name.txt" 2>&1 || fail "$name: the run failed"
    fade "$t/$name.txt" "$first"
    [ "$(grep -c " fade " "$t/$name.txt")" -eq 2 ] || fail "$name: more transitions than two"
    ref=$(printf '%s/%s/tick%04d.png' "$t" "$name" "$settled")
    i=$first
    while [ "$i" -le "$last" ]; do
        f=$(printf '%s/%s/tick%04d.png' "$t" "$name" "$i")
        cmp -s "$f" "$ref" || fail "$name: tick $i still shows the screen before"
        i=$((i + 2))
    done
}
START="10 sign end
10 post PLAYCMD_SETSUBSTATE 10"

# Tutorial 3 passed into level 4 (the screen dark from tick 61, the change at
# tick 71): the tutorial's SKIP TUTORIAL button is gone with the fade.
frames tutorial 2:3 71 109 141 20,50,150,45 "$START
60 post PLAYCMD_NEXTLEVEL"

# Quitting level 4 to the title (the change at tick 72): the top bar's
# place is the title's town at once.
frames title 2:4 72 110 131 0,0,200,40 "$START
40 key Escape
50 click PLAYMENU_QUIT
70 click PLAYMENU_QUITTOTITLE"

# change NAME PLAY LEVEL CLICK SCRIPT: level PLAY won or lost (SCRIPT), then
# left at tick CLICK by a sign's button or a level chosen in the passport for
# LEVEL (the same level again for a replay). From the click the screen goes
# dark with the sign: once the sign's fade is over (14 ticks) and until
# LEVEL's reset, every frame's title row is the same black, never the old
# level's title nor the new one's, and the reset's transition begins on an
# all-black screen. Its confetti, sign, bubbles and bars come back no more.
change() {
    name=$1 play=$2 level=$3 click=$4 script=$5
    last=$((click + 80))
    shots="--shot 39"
    i=$click
    while [ "$i" -le "$last" ]; do
        shots="$shots --shot $i"
        i=$((i + 1))
    done
    # shellcheck disable=SC2086
    "$TV" game --data "$DATA" --home "$t/h-$name" --play "$play" --ticks "$last" --out "$t/$name" \
        --trace --fade-log --crop 410,0,560,14 $shots -e "$START
$script" >"$t/$name.txt" 2>&1 || fail "$name: the run failed"
    r=$(sed -n "s/^\([0-9]*\) @[0-9]* reset level $level .*/\1/p" "$t/$name.txt" | tail -n 1)
    if [ -z "$r" ] || [ "$r" -le "$click" ]; then
        fail "$name: level $level not reset"
    fi
    fade "$t/$name.txt" "$r" dark
    [ "$(grep -c " fade " "$t/$name.txt")" -eq 2 ] || fail "$name: more transitions than two"
    shot() { printf '%s/%s/tick%04d.png' "$t" "$name" "$1"; }
    cmp -s "$(shot "$r")" "$(shot $((r - 1)))" && fail "$name: the new level not shown"
    i=$((click + 14))
    [ "$i" -lt "$r" ] || fail "$name: reset at $r, before the sign's fade ended"
    while [ "$i" -lt "$r" ]; do
        cmp -s "$(shot "$i")" "$(shot 39)" && fail "$name: tick $i shows the level left"
        cmp -s "$(shot "$i")" "$(shot $((r - 1)))" || fail "$name: tick $i is not the dark screen"
        i=$((i + 1))
    done
}

WIN="40 post PLAYCMD_PASS"
LOSS="40 timer 100"
# The pass sign's Continue (the play screen repainted on the way, as a
# window's restore does), and its Passport with level 9 chosen.
change sign 2:8 9 200 "$WIN
200 click SIGNCMD_PASS_CONTINUE
206 post GAMECMD_REFRESH"
change passport 2:8 9 250 "$WIN
200 click SIGNCMD_PASSPORT
250 click LEVELDLG_ROW_FIRST+3"
# The first lesson's sign (LESSON DONE) into the second lesson.
change lesson 2:1 2 200 "$WIN
200 click SIGNCMD_PASS_CONTINUE"
# TIME IS UP: its Passport with the level chosen again (the only one open),
# and its Replay.
change failpassport 2:8 8 250 "$LOSS
200 click SIGNCMD_PASSPORT
250 click LEVELDLG_ROW_FIRST+2"
change replay 2:8 8 200 "$LOSS
200 click SIGNCMD_REPLAY"

# A sign speaks for the mayor: a line under way when it comes ends, and no
# line said while it is up shows his portrait or bubble.
"$TV" game --data "$DATA" --home "$t/h-talk" --play 2:8 --ticks 200 --trace --person-log -e "$START
30 talk mayor 60000
40 post PLAYCMD_PASS
120 talk foreman 60000" >"$t/talk.txt" 2>&1 || fail "talk: the run failed"
s=$(sed -n 's/^\([0-9]*\) @[0-9]* signs StartSign 3 .*/\1/p' "$t/talk.txt")
[ -n "$s" ] || fail "talk: no pass sign"
q=$(sed -n 's/^\([0-9]*\) [0-9]* mayor silent$/\1/p' "$t/talk.txt" | head -n 1)
[ -n "$q" ] && [ "$q" -le $((s + 12)) ] || fail "talk: the mayor still talks over the pass sign"
sed -n "/^$s @/,\$p" "$t/talk.txt" | grep -E " (mayor|foreman) (appear|bubble 15)" &&
    fail "talk: an advisor shows over the pass sign"
# The arrow of a line the sign takes down goes too, though it was one to
# stay until a click: the goal reminder's, at the money tab, as TIME IS UP
# comes (at tick 610; the arrow's fade is over 12 ticks later). The short
# clock and a click on the town bring the reminder before any other line.
"$TV" game --data "$DATA" --home "$t/h-arrow" --play 2:4 --ticks 640 --trace --tip-log -e "$START
40 timer 200000
46 ldown 150 170
46 lup 150 170
600 print arrows
600 timer 10
639 print arrows" >"$t/arrow.txt" 2>&1 || fail "arrow: the run failed"
grep -q ' tips arrow at .* stay ' "$t/arrow.txt" || fail "arrow: no arrow to stay"
grep -q '^600 @[0-9]* arrows 1$' "$t/arrow.txt" || fail "arrow: no arrow before the sign"
grep -q '^61[0-9] @[0-9]* signs StartSign 2 ' "$t/arrow.txt" || fail "arrow: no TIME IS UP sign"
grep -q '^639 @[0-9]* arrows 0$' "$t/arrow.txt" || fail "arrow: the arrow stays under the sign"

# The game menu and the passport run one play frame before they open. When
# that frame is the one that leaves for the globe (level 8 won, the travel
# taken while its confetti falls), they open nothing: no dialog over the
# globe, nothing run on the play screen that ended.
TRAVEL="$START
40 post PLAYCMD_PASS
60 post PLAYCMD_TRAVEL"
"$TV" game --data "$DATA" --home "$t/h-travel" --play 2:8 --ticks 300 --trace -e "$TRAVEL" \
    --out "$t/travel" --crop 410,0,560,14 --shot 30 >"$t/travel.txt" 2>&1 ||
    fail "travel: the run failed"
x=$(sed -n 's/^\([0-9]*\) @[0-9]* send command 42023 46$/\1/p' "$t/travel.txt")
[ -n "$x" ] || fail "travel: no move to the globe"
for cmd in 40019 43143; do
    "$TV" game --data "$DATA" --home "$t/h-$cmd" --play 2:8 --ticks 300 --trace -e "$TRAVEL
$((x - 1)) post $cmd" >"$t/$cmd.txt" 2>&1 || fail "$cmd: the run failed"
    grep -q "^$x command $cmd 0$" "$t/$cmd.txt" || fail "$cmd: not handled in the globe's frame"
    sed -n '/state set 46 GLOBE/,$p' "$t/$cmd.txt" | grep -q "state push" &&
        fail "$cmd: a dialog pushed over the globe"
    tail -n 1 "$t/$cmd.txt" | grep -q "state 46 GLOBE$" || fail "$cmd: the globe is not on top"
done

# That game, saved on the way to the globe, goes on at the globe: no picture
# presented on the way shows level 8's top bar.
shots=""
for k in 1 2 3 4 5 6 7 8 9 10; do shots="$shots --shot p$k"; done
# shellcheck disable=SC2086
"$TV" game --data "$DATA" --home "$t/h-travel" --continue --ticks 40 --out "$t/cont" \
    --crop 410,0,560,14 $shots >/dev/null 2>&1 || fail "continue: the run failed"
for k in 1 2 3 4 5 6 7 8 9 10; do
    f=$(printf '%s/cont/p%04d.png' "$t" "$k")
    cmp -s "$f" "$t/travel/tick0030.png" && fail "continue: picture $k shows the play screen"
done
echo ok
