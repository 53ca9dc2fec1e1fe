#!/bin/sh
# tvtool game: the developer talk-test menu. The developer code typed,
# Shift+Ctrl+T opens menu 1 (a golden of the panel); commands walk menus 3
# to 6 with the speaker and the held line at each step, the sign topics
# skipped, the bad click at the ends and only when a jump's first step fails
# (a golden transcript); menu 2 starts each sign kind, gift and rate only on
# a city's last level, and a sign's button then only ends the sign; its close
# closes and silences; with the menu open, a loose talk file that differs
# from the archive's is said after 40026.
# $1 tvtool, $2 the data folder, $3 the goldens, $4 the sample talk files.
# TV_UPDATE_GOLDEN=1 writes the goldens instead of comparing them.
set -e
. "$(dirname "$0")/../../support/golden.sh"
t=$(mktemp -d)
[ -n "$TV_SOFT" ] || trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2 GOLD=$3/talktest TALKS=$4
fail() { echo "FAIL: $*"; [ -n "$TV_SOFT" ] || exit 1; }
run() {
    name=$1; shift
    "$TV" game --home "$t/h-$name" --trace --sound-log --person-log "$@" >"$t/$name.raw" 2>/dev/null ||
        true
    grep -e talktest -e ' mayor line' -e ' mayor silent' -e ' foreman line' -e ' foreman silent' \
        -e 'sound start GAME_BADCLICK' -e 'signs StartSign' -e 'devkey 84' -e 'developer mode' \
        -e 'post 43034' "$t/$name.raw" >"$t/$name.txt" || true
}
golden() { tv_golden "$t/$1.txt" "$GOLD/$1.txt" || fail "$1 transcript"; }
has() { grep -q -- "$2" "$t/$1.txt" || fail "$1: no line '$2'"; }
hasnt() { ! grep -q -- "$2" "$t/$1.txt" || fail "$1: a line '$2'"; }
# The intro sign away, play on; the developer code typed.
START="10 sign end
10 post PLAYCMD_SETSUBSTATE 10
35 key Q Q
35 key X X
35 key C C
35 key O O
35 key D D
35 key E E
35 key M M
35 key O O
35 key D D
35 key E E"

# Menu 1 (its picture), then the walk.
run walk --play 2:3 --data "$DATA" --ticks 170 --out "$t/walk" --shot 41 -e "$START
40 key T shift ctrl
50 command TALKTEST_CMD_GENERAL
51 command TALKTEST_CMD_NEXT
52 command TALKTEST_CMD_NEXT
53 command TALKTEST_CMD_NEXT
54 command TALKTEST_CMD_NEXT
55 command TALKTEST_CMD_NEXT
56 command TALKTEST_CMD_NEXT
57 command TALKTEST_CMD_PREV
58 command TALKTEST_CMD_LASTTIP
59 command TALKTEST_CMD_NEXT
60 command TALKTEST_CMD_JUMPAHEAD
61 command TALKTEST_CMD_FIRSTTIP
62 command TALKTEST_CMD_JUMPBACK
63 command TALKTEST_CMD_PREV
70 command TALKTEST_CMD_LEVEL
71 command TALKTEST_CMD_JUMPAHEAD
72 command TALKTEST_CMD_JUMPAHEAD
73 command TALKTEST_CMD_JUMPAHEAD
74 command TALKTEST_CMD_JUMPAHEAD
75 command TALKTEST_CMD_JUMPAHEAD
80 command TALKTEST_CMD_WORKER
81 command TALKTEST_CMD_JUMPAHEAD
90 command TALKTEST_CMD_GLOBER
91 command TALKTEST_CMD_LASTTIP
100 command TALKTEST_CMD_CLOSE"
golden walk
tv_golden "$t/walk/tick0041.png" "$GOLD/menu1.png" || fail "menu 1 differs from menu1.png"

# Menu 2 on a city's last level: every sign kind; a sign's button only ends
# the sign (no follow-up command).
run signs --play 2:3 --data "$DATA" --ticks 160 -e "$START
40 key T shift ctrl
50 command TALKTEST_CMD_MAYORDIALOGS
51 command TALKTEST_CMD_INTRO
60 command TALKTEST_CMD_PASS
70 command TALKTEST_CMD_FAIL
80 command TALKTEST_CMD_GIFT
90 command TALKTEST_CMD_RATE
100 command TALKTEST_CMD_INTRO
140 command SIGNCMD_INTRO_CONTINUE"
for k in 1 3 2 4 5; do has signs "signs StartSign $k 0"; done
hasnt signs 'refused'
has signs 'post 43034 10'
[ "$(grep -c 'post 43034' "$t/signs.txt")" = 1 ] || fail "signs: a follow-up command"
# Not the last level of its city: no gift or rate.
run nogift --play 2:2 --data "$DATA" --ticks 80 -e "$START
40 key T shift ctrl
50 command TALKTEST_CMD_MAYORDIALOGS
51 command TALKTEST_CMD_GIFT
52 command TALKTEST_CMD_RATE"
has nogift 'talktest 8817 refused'
has nogift 'talktest 8818 refused'
hasnt nogift 'signs StartSign 4'

# Loose files: a changed line of level 3 is said once 40026 reloads them.
res="$t/res"
mkdir -p "$res/Talks/Tracks/Track2/Levels" "$res/Talks/Hoods" "$res/Talks/People"
ln -s "$(cd "$DATA" && pwd)/TOVARRA5.rez" "$res/TOVARRA5.rez"
cp "$DATA/startup.vkf" "$res/"
cp "$TALKS/General.vkf" "$TALKS/Worker.vkf" "$res/Talks/"
cp "$TALKS/tracks/track2/Glober.vkf" "$res/Talks/Tracks/Track2/"
cp "$TALKS/hoods/"*.vkf "$res/Talks/Hoods/"
cp "$TALKS/people/"*.vkf "$res/Talks/People/"
sed 's/This town sits on a crossroads/Edited on disk/' "$TALKS/tracks/track2/levels/Level3.vkf" \
    >"$res/Talks/Tracks/Track2/Levels/Level3.vkf"
(
    export TV_RESOURCE_DIR="$res"
    unset TOVARRA5_DATA
    run refresh --play 2:3 --ticks 80 -e "$START
40 key T shift ctrl
50 command TALKTEST_CMD_LEVEL
60 command GAMECMD_REACTIVATED
70 command TALKTEST_CMD_CLOSE
71 command GAMECMD_REACTIVATED"
)
has refresh 'talktest mayor says topic 0 Crossroads item 0: This town sits'
has refresh 'talktest refresh loaded'
has refresh 'talktest mayor says topic 0 Crossroads item 0: Edited on disk'
[ "$(grep -c 'talktest refresh' "$t/refresh.txt")" = 1 ] || fail "refresh: a refresh once closed"
echo ok
