#!/bin/sh
# tvtool game on the globe and in the shire. The road of a new player: the
# logo skipped, a profile typed, Play career, the globe (golden), Play into
# career level 1. The globe's sequences from fixture profiles (each row of
# the choice), the new-game topics with the play button flashing from the
# third, a waiting pin's drop with its sounds, the crown and the marker, the
# passed track's journal and level dialog, Escape to the title, track 7
# without the shire button, the award of the finished game. The shire: a
# first visit with the intro sign (golden) and lines, a mid-career visit
# (golden) with its welcome topic and reminder, the hidden sequence's sheep,
# R back to the intro, Play to the globe.
# $1 tvtool, $2 the data folder, $3 the goldens and fixture settings.
set -e
t=$(mktemp -d)
[ -n "$TV_SOFT" ] || trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2 GOLD=$3
# same PICTURE GOLDEN: TV_UPDATE_GOLDEN=1 writes the golden instead.
same() {
    if [ -n "${TV_UPDATE_GOLDEN:-}" ]; then cp "$1" "$GOLD/$2"; return; fi
    cmp "$1" "$GOLD/$2"
}
fail() { echo "FAIL: $*"; [ -n "$TV_SOFT" ] || exit 1; }
# home NAME [PREFS]: a home, with the fixture settings when given.
home() {
    mkdir -p "$t/$1/config/TOVARRA5"
    [ -z "$2" ] || cp "$GOLD/globe/$2" "$t/$1/config/TOVARRA5/TOVARRA5.prefs"
}
# run NAME ARGS...: the transcript in $t/NAME.txt.
run() {
    name=$1; shift
    "$TV" game --data "$DATA" --home "$t/$name" --trace --person-log --sound-log "$@" \
        >"$t/$name.txt" 2>"$t/$name.err" || true
}
has() { grep -qx -- "$2" "$t/$1.txt" || fail "$1: no line '$2'"; }
hasre() { grep -q -- "$2" "$t/$1.txt" || fail "$1: no line like '$2'"; }
hasnt() { ! grep -q -- "$2" "$t/$1.txt" || fail "$1: a line '$2'"; }
# row NAME TICK: the globe's buttons printed at that tick, "ID SET" left to
# right, once they are seen to stand in one row centred on the screen.
row() {
    sed -n "s/^$2 @[0-9]* globe button \([0-9]*\) at \([0-9]*\),\([0-9]*\) set \([A-Z_]*\).*/\2 \3 \1 \4/p" \
        "$t/$1.txt" | sort -n | awk '
        { sum += $1; n++; if (n > 1 && $2 != y) bad = 1; y = $2; out = out $3 " " $4 " " }
        END { if (!n || bad || sum / n < 510 || sum / n > 512) out = "not centred in a row: " out; print out }'
}
# The topics the guide started, in order, on one line.
topics() { sed -n 's/^[0-9]* [0-9]* mayor line \([^ ]*\) .*/\1/p' "$t/$1.txt" | tr '\n' ' '; }

# The road: Space, Change profile, New, a name, Return, Play career; the
# globe; Play starts career level 1.
home road
run road --ticks 330 --out "$t/road/o" --shot 200 -e "10 key Space
20 click TITLECMD_CHANGEPROFILE
40 click USERLIST_NEW
55 type Dee
60 key Return
80 click TITLECMD_PLAYCAREER
250 globe print
300 click GLOBECMD_PLAY"
has road '82 state set 46 GLOBE'
has road '301 command 45237 0'
has road '302 command 40005 0'
has road '302 state set 4 PLAY'
hasre road ' reset level 1 track 2 mode 0$'
has road 'ticks 330 state 4 PLAY'
hasre road '^250 @[0-9]* globe substate 1 step [12] level 1 current 1 '
same "$t/road/o/tick0200.png" globe_newgame.png || fail "road: globe picture"

# A new career: the new-game topics in order, the play button flashing from
# the third, the reminder 5 s after the last.
home newgame
run newgame --ticks 2100 -e "5 level 2 1
5 post GAMECMD_SETSTATE 46
$(for k in $(seq 100 100 1200); do echo "$k globe print"; done)
2090 globe print"
[ "$(topics newgame)" = "MTVRMAP_NewGame_0 MTVRMAP_NewGame_1 MTVRMAP_NewGame_2 Glober_ClickPlayReminder " ] ||
    fail "newgame topics: $(topics newgame)"
# Not flashing before the third topic starts, flashing once it has.
t2=$(sed -n 's/^\([0-9]*\) [0-9]* mayor line MTVRMAP_NewGame_2 .*/\1/p' "$t/newgame.txt")
before=$(grep ' globe button 45237 ' "$t/newgame.txt" | awk -v t="$t2" '$1 < t' | grep -c flashing || true)
after=$(grep ' globe button 45237 ' "$t/newgame.txt" | awk -v t="$t2" '$1 > t && $1 < t + 200' |
    grep -c flashing || true)
[ "$before" = 0 ] && [ "$after" -ge 1 ] || fail "newgame: flashing $before before, $after after"
hasre newgame '^2090 @[0-9]* globe substate 1 step 3 .* reminder 1$'

# Every row of the choice: the sequence and the drop flag.
home passed passed.prefs
run passed --ticks 400 -e "5 level 2 7
5 post GAMECMD_SETSTATE 46
40 globe print
300 click GLOBECMD_PLAY
330 key Escape"
hasre passed '^40 @[0-9]* globe substate 3 step [0-9] level -1 current -1 select 0 drop 0 '
[ "$(row passed 40)" = "45236 GLOBE_BUTTONS_MENU 45237 GLOBE_BUTTONS_JOURNAL 45280 GLOBE_BUTTONS_SHIRE " ] ||
    fail "passed: the buttons $(row passed 40)"
hasre passed '^40 @[0-9]* globe marker none$'
hasre passed 'mayor line Glober_SelectLevel_0 '
has passed '302 state push 49 LEVEL'
home cont midcareer.prefs
run cont --ticks 300 -e "5 level 2 12
5 post GAMECMD_SETSTATE 46
100 globe print
200 key Escape"
hasre cont '^100 @[0-9]* globe substate 4 step [0-9] level 12 current 12 select 0 drop 0 '
hasre cont '^100 @[0-9]* globe marker at 642,402 set GLOBE_MARKER_NORMAL frame [0-9]$'
hasre cont 'mayor line Glober_ContinueLevel_1 '
has cont '201 command 45236 0'
has cont '203 command 40012 0'
has cont '203 state set 3 TITLE'
home other midcareer.prefs
run other --ticks 30 -e "5 level 2 25
5 post GAMECMD_SETSTATE 46
20 globe print"
hasre other '^20 @[0-9]* globe substate 2 step 0 level 25 current 25 select 0 drop 0 '

# Select mode: the first open level; its pin waits, drops with its two
# sounds, and more than 2 s after landing the crown and the marker.
home drop early.prefs
run drop --ticks 700 -e "5 level 2 3
5 globe select
5 post GAMECMD_SETSTATE 46
20 globe print"
hasre drop '^20 @[0-9]* globe substate 2 step 0 level 3 current 3 select 1 drop 1 '
hasre drop '^20 @[0-9]* globe pin 3 drop 1 at .* hidden$'
hasre drop 'mayor line TVRMAP_Level_03_2 '
drop=$(sed -n 's/^\([0-9]*\) @\([0-9]*\) sound start GAME_GLOBEPINDROP .*/\2/p' "$t/drop.txt")
land=$(sed -n 's/^\([0-9]*\) @\([0-9]*\) sound start GAME_GLOBEPINLAND .*/\2/p' "$t/drop.txt")
crown=$(sed -n 's/^\([0-9]*\) @\([0-9]*\) sound start GAME_GLOBECROWNAPPEAR .*/\2/p' "$t/drop.txt")
[ -n "$drop" ] && [ -n "$land" ] && [ -n "$crown" ] || fail "drop: sounds '$drop' '$land' '$crown'"
[ "$land" -gt "$drop" ] && [ "$crown" -gt $((land + 2000)) ] && [ "$crown" -le $((land + 2100)) ] ||
    fail "drop: drop $drop land $land crown $crown"

# Track 7: no shire button, the other two at 412 and 612 (the sprites'
# centres one pixel up and left).
home bonus
run bonus --ticks 40 -e "5 level 7 1
5 post GAMECMD_SETSTATE 46
20 globe print"
[ "$(row bonus 20)" = "45236 GLOBE_BUTTONS_MENU 45237 GLOBE_BUTTONS_PLAY " ] ||
    fail "bonus: the buttons $(row bonus 20)"

# The finished game's award through the tool's line: it fades in with its
# sound, stays while the guide talks and goes; then the last word.
home award midcareer.prefs
run award --ticks 900 -e "5 level 2 12
5 post GAMECMD_SETSTATE 46
10 globe substate 6"
hasre award 'sound start GAME_GLOBEAWARDAPPEAR '
hasre award 'mayor line Glober_FinishedGamePerfect_2 '
hasre award 'mayor line Glober_FinishedGamePerfect_3 '
# The shire's first visit: the intro sign (golden) with the play button
# disabled and hidden (it fades in when the sign has gone), then the guide's
# intro lines; the visit written (-1 while level 2 is locked).
home intro
run intro --ticks 1500 --out "$t/intro/o" --shot 60 -e "5 level 2 1
5 post GAMECMD_SETSTATE 55
30 shire print
200 sign end
210 shire print
1490 shire print"
same "$t/intro/o/tick0060.png" shire_intro.png || fail "intro: picture"
has intro '6 state set 55 SHIRE'
hasre intro '^30 @[0-9]* shire substate 1 step 1 line 0 reminder 0 captions 0 keys 0 visit -1 .* sign 1$'
hasre intro '^30 @[0-9]* shire button 45268 disabled hidden$'
hasre intro '^210 @[0-9]* shire button 45268$'
[ "$(topics intro)" = "SHIRE_GameIntro_0 SHIRE_GameIntro_1 SHIRE_GameIntro_Last " ] ||
    fail "intro topics: $(topics intro)"

# A later visit in mid-career: houses with landscaping and upgrade parts,
# decorations and a caption (golden); a welcome topic by progress (20 / 16 =
# 1), then the reminder; the visit written.
home later midcareer.prefs
run later --ticks 1500 --out "$t/later/o" --shot 60 -e "5 level 2 20
5 post GAMECMD_SETSTATE 55
30 move 180 250
50 shire print
1490 shire print"
same "$t/later/o/tick0060.png" shire_midcareer.png || fail "later: picture"
hasre later '^50 @[0-9]* shire substate 2 step [01] line 0 reminder 0 captions 1 keys 0 visit 20 '
hasre later '^50 @[0-9]* shire caption state 15 frame 1 at 180,170 alpha 0$'
hasre later '^[0-9]* [0-9]* mayor line SHIRE_Welcome_1_[012] '
hasre later '^[0-9]* [0-9]* mayor line Glober_ClickPlayReminder '
hasre later '^1490 @[0-9]* shire substate 2 step 3 .* reminder 1 '

# The hidden sequence: sheep; a wrong key starts it again and is handled
# as usual (Escape leaves for the globe); R restarts the intro.
home keys midcareer.prefs
run keys --ticks 200 -e "5 level 2 20
5 post GAMECMD_SETSTATE 55
20 key Right
21 key Down
22 key B
23 key Left
24 key Up
25 key A
26 key Down
27 key Right
28 key Up
29 key Left
29 shire print
30 key Return
35 shire print
60 key R
80 shire print
100 key Right
101 key Down
102 key Escape"
hasre keys '^29 @[0-9]* shire .* keys 9 '
has keys '31 command 45269 0'
hasre keys '^35 @[0-9]* shire .* keys 0 visit 20 drops 320 sheep 320 '
has keys '61 state set 55 SHIRE'
hasre keys '^80 @[0-9]* shire substate 1 step 1 '
has keys '103 command 45268 0'
has keys '105 state set 46 GLOBE'

# Play: back to the globe, or to the title when the mode dialog opened it.
home title midcareer.prefs
run title --ticks 100 -e "5 level 2 20
5 shire fromtitle
5 post GAMECMD_SETSTATE 55
60 click SHIRECMD_PLAY"
has title '61 command 45268 0'
has title '62 command 40012 0'
has title '62 state set 3 TITLE'
exit 0
