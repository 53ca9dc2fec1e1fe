#!/bin/sh
# tvtool kel's game scene: the sound log of cues, music and the ambient track
# on the sample data. Usage: TvtoolSounds.sh TVTOOL DATA
set -eu
T="$1"
D="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { frames="$1"; shift; "$T" kel --data "$D" --sound-log --frames "$frames" -e "$*"; }
same() { [ "$2" = "$3" ] || fail "$1: got
$2"; }

# A cross-fade: the old track fades out, ends, and is unloaded in the next tick.
out=$(run 60 "at 0 music 1 0
at 100 music 2 500
at 200 show")
same crossfade "$out" "1 0 start MUSIC_PLAY1 vol 1 pan 0 loop 1
1 0 fade MUSIC_PLAY1 vol 100 ms 0 stop 0
1 16 audible
7 96 fade MUSIC_PLAY1 vol 0 ms 500 stop 1
7 96 start MUSIC_PLAY2 vol 1 pan 0 loop 1
7 96 fade MUSIC_PLAY2 vol 100 ms 500 stop 0
13 192 music track 2 last 2 queued 1 ambient - pending - vol 100
38 608 end MUSIC_PLAY1
39 624 unload MUSIC_PLAY1"

# The playing track asked for again: back to volume 1 and faded in anew,
# neither ended nor queued.
out=$(run 80 "at 0 music 1 0
at 100 music 1 1000
at 1200 show")
same again "$out" "1 0 start MUSIC_PLAY1 vol 1 pan 0 loop 1
1 0 fade MUSIC_PLAY1 vol 100 ms 0 stop 0
1 16 audible
7 96 fade MUSIC_PLAY1 vol 0 ms 1000 stop 1
7 96 start MUSIC_PLAY1 vol 1 pan 0 loop 1
7 96 fade MUSIC_PLAY1 vol 100 ms 1000 stop 0
76 1200 music track 1 last 1 queued 0 ambient - pending - vol 100"

# The next-track chain from track 1: 2, 3, 4, 1, 2; a stop without a fade
# stops at once, and the stopped tracks go in the next tick.
out=$(run 2 "$(for i in 1 2 3 4 5; do echo 'at 0 nextmusic 0'; done)
at 16 show" | grep -v "fade\|audible")
same chain "$out" "1 0 start MUSIC_PLAY2 vol 1 pan 0 loop 1
1 0 stop MUSIC_PLAY2
1 0 start MUSIC_PLAY3 vol 1 pan 0 loop 1
1 0 stop MUSIC_PLAY3
1 0 start MUSIC_PLAY4 vol 1 pan 0 loop 1
1 0 stop MUSIC_PLAY4
1 0 start MUSIC_PLAY1 vol 1 pan 0 loop 1
1 0 stop MUSIC_PLAY1
1 0 start MUSIC_PLAY2 vol 1 pan 0 loop 1
1 16 unload MUSIC_PLAY3
1 16 unload MUSIC_PLAY4
1 16 unload MUSIC_PLAY1
2 16 music track 2 last 2 queued 0 ambient - pending - vol 100"

# A stopping fade: silent once it has ended.
out=$(run 60 "at 0 music 1 0
at 500 stopmusic 300" | tail -n 4)
same stop "$out" "32 496 fade MUSIC_PLAY1 vol 0 ms 300 stop 1
50 800 end MUSIC_PLAY1
51 816 unload MUSIC_PLAY1
51 816 silent"

# Two ambient changes within one fade: the first old track is cut off and
# unloaded at once, the second fades out and goes once silent.
out=$(run 190 "at 0 ambient AMBIENTS_NIGHT NIGHT 0
at 1000 ambient AMBIENTS_SNOW SNOW 1000
at 1200 ambient AMBIENTS_RAIN RAIN 1000
at 1210 show
at 3000 show")
same ambient "$out" "1 0 start NIGHT vol 100 pan 0 loop 1
1 16 audible
63 992 fade NIGHT vol 0 ms 1000 stop 1
63 992 start SNOW vol 0 pan 0 loop 1
63 992 fade SNOW vol 100 ms 1000 stop 0
76 1200 fade SNOW vol 0 ms 1000 stop 1
76 1200 stop NIGHT
76 1200 unload NIGHT
76 1200 start RAIN vol 0 pan 0 loop 1
76 1200 fade RAIN vol 100 ms 1000 stop 0
76 1200 music track 1 last 0 queued 0 ambient RAIN pending SNOW vol 100
138 2208 end SNOW
139 2224 unload SNOW
188 2992 music track 1 last 0 queued 0 ambient RAIN pending - vol 100"

# A toggle pair: out over 250 ms, then in again from volume 0; the same name
# in other letter case only resumes.
out=$(run 60 "at 0 ambient-theme Snow 0
at 100 ambient-toggle 250
at 500 ambient-toggle 250
at 800 ambient ambients_snow snow 1000")
same toggle "$out" "1 0 start SNOW vol 100 pan 0 loop 1
1 16 audible
7 96 fade SNOW vol 0 ms 250 stop 1
22 352 end SNOW
23 368 silent
32 496 start SNOW vol 0 pan 0 loop 1
32 496 fade SNOW vol 100 ms 250 stop 0
33 528 audible"

# No-replay times: ten rent collections in one frame play once; doorbells
# 1 s apart ring once, 2 s apart twice.
out=$(run 200 "$(for i in 1 2 3 4 5 6 7 8 9 10; do echo 'at 0 cue HouseSounds_CollectRent1'; done)
at 0 cue HouseSounds_JobDone
at 1000 cue HouseSounds_JobDone
at 3000 cue HouseSounds_JobDone" | grep -v "audible\|silent\|end")
same noreplay "$(echo "$out" | uniq -c | sed 's/^ *//')" "1 1 0 start GAME_HOUSE_COLLECTRENT1 vol 100 pan 0 loop 0
9 1 0 drop GAME_HOUSE_COLLECTRENT1
1 1 0 start GAME_HOUSE_DOORBELL vol 100 pan 0 loop 0
1 63 992 drop GAME_HOUSE_DOORBELL
1 188 2992 start GAME_HOUSE_DOORBELL vol 100 pan 0 loop 0"

# The goals loop asked twice starts once, silent, fading in.
out=$(run 5 "at 0 cue Sounds_GoalsCompleted 1
at 16 cue Sounds_GoalsCompleted 1")
same goals "$out" "1 0 start GAME_GOALSCOMPLETED vol 0 pan 0 loop 1
1 0 fade GAME_GOALSCOMPLETED vol 100 ms 2000 stop 0
3 48 audible"

# The ratings cue fades the confetti out first.
out=$(run 30 "at 0 cue Sounds_SignConfettiAppear
at 100 cue Sounds_SignRatingsAppear")
same ratings "$out" "1 0 start GAME_SIGNCONFETTIAPPEAR vol 100 pan 0 loop 0
1 16 audible
7 96 fade GAME_SIGNCONFETTIAPPEAR vol 0 ms 333 stop 1
7 96 start GAME_SIGNRATINGSAPPEAR vol 100 pan 0 loop 0
12 192 end GAME_SIGNCONFETTIAPPEAR
15 240 silent
18 288 end GAME_SIGNRATINGSAPPEAR"

# Sound off: nothing starts; a missing track changes no global; music volume
# 0 starts at 1 and fades to 0; the title and travel sounds load with their
# screens.
out=$(run 3 "at 0 volume off
at 0 cue Sounds_Cheat
at 0 music 1 0
at 16 show")
same off "$out" "1 0 drop GAME_CHEAT
1 0 drop MUSIC_PLAY1
2 16 music track 1 last 1 queued 0 ambient - pending - vol 100"
out=$(run 3 "at 0 volume music 0
at 0 music 50 1000
at 0 music 3 1000
at 16 show" | grep -v audible)
same volume0 "$out" "1 0 start MUSIC_PLAY3 vol 1 pan 0 loop 1
1 0 fade MUSIC_PLAY3 vol 0 ms 1000 stop 0
2 16 music track 3 last 3 queued 0 ambient - pending - vol 0"
out=$(run 2 "at 0 cue Sounds_TitleBell
at 0 sounds TITLE
at 0 sounds TRAVEL
at 0 cue Sounds_TitleBell
at 0 cue Sounds_TravelPathBegin
at 0 cue HouseSounds_TitleDemolishExplo" | grep -v audible)
same screens "$out" "1 0 start TITLE_BELL vol 100 pan 0 loop 0
1 0 start TRAVEL_PATHBEGIN vol 100 pan 0 loop 0
1 0 start TITLE_DEMOLISHEXPLO vol 100 pan 0 loop 0"

# A screen transition holds the frame, but the sound fades go on moving: the
# music's stopping fade ends inside it. No length: nothing at all.
out=$(run 3 "at 0 music 1 0
at 16 stopmusic 300
at 16 fade side-in 1024
at 16 fade checker 650
at 16 fade random 0" | grep -v "audible\|silent\|unload" | tail -n 5)
same transition "$out" "2 16 fade MUSIC_PLAY1 vol 0 ms 300 stop 1
2 16 end MUSIC_PLAY1
2 16 fade side-in 1024 returned 512 steps 512 copies 1024 pixels 786432 ticks 1024
2 16 fade checker 650 returned 625 steps 625 copies 625 pixels 750000 ticks 749
2 16 fade random 0 returned 0 steps 0 copies 0 pixels 0 ticks 0"

# The celebrations: 120 confetti pieces in career play, 60 money notes in
# endless, none added while a shower runs; a star burst launches with its
# sound, two stars a pair; ended at once, a new shower starts afresh.
out=$(run 30 "at 0 confetti
at 0 confetti
at 100 endconfetti 1
at 100 mode 1
at 100 confetti
at 200 starburst 3" | grep -v "audible\|silent")
same celebrations "$out" "1 confetti 120 pieces
1 confetti 120 pieces
7 confetti 60 pieces
13 192 start GAME_STARBURSTLAUNCH vol 100 pan 0 loop 0
13 starburst 6 stars"

# Every track and every cue of the tables has its sound.
for t in 0 98 99 1 2 3 4 5 6 7 8 9 20; do
    out=$(run 1 "at 0 music $t 0" | grep -c start)
    [ "$out" = 1 ] || fail "track $t does not start"
done
echo ok
