#!/bin/sh
# tvtool game through the front end's dialogs: the partner logos in their
# order for each mix of the switches; the options (goldens; the volumes
# heard while the knobs move, Cancel restoring the music volume, full screen
# ticked posting one toggle and ticked twice none, the toggle under the
# sanitizer, the bar drawn again after a switch in a level); the in-game
# menu in both modes and with Passport and Restart disabled, the quit dialog
# and its answers, the mode and premium dialogs, the tips book's ends
# (goldens); the mode dialog's career row with a saved game, the endless map
# select fresh and with maps open, its locked-map message, the guides' ends
# opened from the title's premium content, the bonus campaign's first level
# played from the title to its pass sign (goldens, fixture profiles in
# frontend/).
# $1 tvtool, $2 the data folder, $3 the goldens, $4 the sample game.vkf.
# TV_UPDATE_GOLDEN=1 writes the pictures instead of comparing them.
set -e
. "$(dirname "$0")/../../support/golden.sh"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2 GOLD=$3 VKF=$4
run() { h=$1; shift; "$TV" game --data "$DATA" --home "$t/$h" "$@"; }
# home NAME PREFS: a home with a fixture profile.
home() {
    mkdir -p "$t/$1/config/TOVARRA5"
    cp "$GOLD/frontend/$2" "$t/$1/config/TOVARRA5/TOVARRA5.prefs"
}
# click TICK X Y: a click at a point, for a lot of the town (no control).
click() { printf '%s ldown %s %s\n%s lup %s %s\n' "$1" "$2" "$3" "$1" "$2" "$3"; }
same() { tv_golden "$1" "$GOLD/$2"; }

# Partner logo switch mixes: the screens in order, each falling through to
# the title when the next one is off (the maker's logo skipped at tick 10).
# logos NAME N...: a data folder with DO_LOGO_N switched on.
logos() {
    n=$1
    shift
    mkdir -p "$t/$n/data" "$t/$n/x/info"
    cp "$DATA"/* "$t/$n/data/"
    cp "$VKF" "$t/$n/x/info/game.vkf"
    for k in "$@"; do
        sed -i "s/^DO_LOGO_$k=false/DO_LOGO_$k=true/" "$t/$n/x/info/game.vkf"
        grep -q "^DO_LOGO_$k=true" "$t/$n/x/info/game.vkf"
    done
    "$TV" rez pack "$t/$n/x" "$t/$n/data/extra.rez" >/dev/null
}
while read -r n on want; do
    logos "$n" $(echo "$on" | tr , ' ')
    order=$("$TV" game --data "$t/$n/data" --home "$t/$n" --ticks 400 --trace -e "10 key Space" </dev/null |
        grep ' state set ' | awk '{print $4}' | tr '\n' ' ')
    [ "$order" = "$(echo "$want" | tr , ' ') " ] || { echo "logos $on: $order"; exit 1; }
done <<EOF
l 2,3,4 18,1,2,51,52,3
l23 2,3 18,1,2,51,3
lall 2,3,4,5 18,1,2,51,52,53,3
l34 3,4 18,1,3
l24 2,4 18,1,2,3
EOF
# Escape skips a partner logo at once.
order=$("$TV" game --data "$t/l/data" --home "$t/l2" --ticks 40 --trace -e "10 key Space
20 key Escape
30 key Escape" | grep ' state set ' | awk '{print $1 ":" $4}' | tr '\n' ' ')
[ "$order" = "0:18 0:1 10:2 20:51 30:52 " ]

# The options over the title (golden); the sound knob dragged plays the tick
# at each new volume and the cheat sound on release; Cancel keeps the music
# volume stored, OK stores the dragged ones (both volumes, kept at shut-down).
out=$(run o --ticks 70 --trace --sound-log --out "$t/o/out" --shot 39 -e "10 key Space
30 post GAMECMD_OPTIONS
40 grab OPTIONSCMD_SOUNDPRESS
42 slide OPTIONSCMD_SOUNDPRESS 73
44 slide OPTIONSCMD_SOUNDPRESS 49
46 drop OPTIONSCMD_SOUNDPRESS 49
48 grab OPTIONSCMD_MUSICPRESS
50 slide OPTIONSCMD_MUSICPRESS 29
52 drop OPTIONSCMD_MUSICPRESS 29
55 key Escape")
same "$t/o/out/tick0039.png" frontend_options.png
echo "$out" | grep -q '^43 @[0-9]* sound start GAME_TICK vol 73 '
echo "$out" | grep -q '^45 @[0-9]* sound start GAME_TICK vol 49 '
echo "$out" | grep -q '^47 @[0-9]* sound start GAME_CHEAT vol 49 '
echo "$out" | grep -q '^51 @[0-9]* sound start GAME_TICK vol 29 '
echo "$out" | grep -qx '58 command 42054 42033'
[ "$(XDG_CONFIG_HOME="$t/o/config" "$TV" prefs get Audio MusicVolume)" = 100 ]
run o2 --ticks 70 -e "10 key Space
30 post GAMECMD_OPTIONS
40 grab OPTIONSCMD_SOUNDPRESS
42 slide OPTIONSCMD_SOUNDPRESS 49
44 drop OPTIONSCMD_SOUNDPRESS 49
48 grab OPTIONSCMD_MUSICPRESS
50 slide OPTIONSCMD_MUSICPRESS 29
52 drop OPTIONSCMD_MUSICPRESS 29
55 key Return" >/dev/null
[ "$(XDG_CONFIG_HOME="$t/o2/config" "$TV" prefs get Audio MusicVolume)" = 29 ]
[ "$(XDG_CONFIG_HOME="$t/o2/config" "$TV" prefs get Audio EffectsVolume)" = 49 ]

# About over the options: its OK brings the options back as they were (the
# full-screen box ticked before stays ticked, the music knob where it was
# left, the switches that have no box: always connected, never download,
# which unset always download), and their OK then applies them.
out=$(run ab --ticks 90 --trace -e "10 key Space
30 post GAMECMD_OPTIONS
31 post OPTIONSCMD_CONNECTEDON
32 post OPTIONSCMD_ALWAYSDOWNLOADON
33 post OPTIONSCMD_NEVERDOWNLOADON
34 grab OPTIONSCMD_MUSICPRESS
36 slide OPTIONSCMD_MUSICPRESS 29
38 drop OPTIONSCMD_MUSICPRESS 29
40 click OPTIONSCMD_FULLSCREENON
45 click GAMECMD_ABOUT
60 key Return
80 key Return")
echo "$out" | grep -q '^4[5-9] state push 5 MESSAGEBOX'
echo "$out" | grep -q '^6[0-9] state push 7 OPTIONS'
[ "$(echo "$out" | grep -c ' command 40009 ')" = 1 ]
[ "$(XDG_CONFIG_HOME="$t/ab/config" "$TV" prefs get Audio MusicVolume)" = 29 ]
for kv in Net:AlwaysConnected:1 Content:AlwaysDownload:0 Content:NeverDownload:1; do
    [ "$(XDG_CONFIG_HOME="$t/ab/config" "$TV" prefs get $(echo "$kv" | cut -d: -f1,2 | tr : ' '))" = "${kv##*:}" ]
done

# A box that deletes a profile takes Return and Space as No and no other
# letters typed into it: N and Escape keep the profile, a click on Yes or Y
# deletes.
two() {
    mkdir -p "$t/$1/config/TOVARRA5"
    printf '%s\n' 'Misc:DefaultUserGuid=A1' 'Misc:NumUsers=2' 'User0:Guid=A1' 'User0:Name=Ann' \
        'User1:Guid=B2' 'User1:Name=Bob' >"$t/$1/config/TOVARRA5/TOVARRA5.prefs"
}
users() { XDG_CONFIG_HOME="$t/$1/config" "$TV" prefs get Misc NumUsers; }
while read -r n keys want; do
    two "$n"
    run "$n" --ticks 70 -e "10 key Space
30 post TITLECMD_LISTCLOSED 44072
$(k=40; for key in $(echo "$keys" | tr , ' '); do echo "$k key $key"; k=$((k + 2)); done)" >/dev/null
    [ "$(users "$n")" = "$want" ] || { echo "delete profile with $keys: $(users "$n") profiles"; exit 1; }
done <<EOF
dr Return,Y 2
ds Space,Y 2
dn A,s,N 2
de Escape 2
dy A,s,Y 1
EOF

# Full screen: the box changed once posts one toggle (the title survives
# it, its town drawn again); changed twice, none.
out=$(run f --ticks 80 --trace -e "10 key Space
30 post GAMECMD_OPTIONS
40 click OPTIONSCMD_FULLSCREENON
45 key Return")
[ "$(echo "$out" | grep -c ' command 40009 ')" = 1 ]
echo "$out" | grep -qx 'ticks 80 state 3 TITLE'
out=$(run f2 --ticks 80 --trace -e "10 key Space
30 post GAMECMD_OPTIONS
40 click OPTIONSCMD_FULLSCREENON
42 click OPTIONSCMD_FULLSCREENON
45 key Return")
[ "$(echo "$out" | grep -c ' 40009 ')" = 0 ]
echo "$out" | grep -qx '48 command 42054 42032'
# Over the logo (which cannot switch) the box changed and OK switches as the
# title comes; the options opened again meanwhile show the choice made.
# Asked for twice over the logo, the mode stays.
fullscreen() { XDG_CONFIG_HOME="$t/$1/config" "$TV" prefs get Display FullScreen; }
run fl --ticks 40 --out "$t/fl" --shot 8 --shot 23 -e "5 post GAMECMD_OPTIONS
10 click OPTIONSCMD_FULLSCREENON
15 key Return
20 post GAMECMD_OPTIONS
24 key Escape
30 key Space" >/dev/null
[ "$(fullscreen fl)" = 0 ] || { echo "the switch asked for over the logo was not made"; exit 1; }
for n in 0008 0023; do convert "$t/fl/tick$n.png" -crop 28x28+448+192 +repage "$t/fl/box$n.png"; done
[ "$(compare -metric AE -fuzz 10% "$t/fl/box0008.png" "$t/fl/box0023.png" null: 2>&1)" -gt 50 ] ||
    { echo "the box over the logo does not show the choice"; exit 1; }
run fl2 --ticks 40 -e "5 post GAMECMD_TOGGLESCREEN
6 post GAMECMD_TOGGLESCREEN
30 key Space" >/dev/null
[ "$(fullscreen fl2)" = 1 ]

# Full screen to a window in a level and back: the bar's panel is drawn
# again after each switch, as it was before.
run fb --play 2:4 --ticks 100 --out "$t/fb" --shot 40 --shot 70 --shot 99 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
45 post GAMECMD_TOGGLESCREEN
75 post GAMECMD_TOGGLESCREEN" >/dev/null
convert "$t/fb/tick0040.png" -crop 1024x40+0+728 +repage "$t/fb/before.png"
for n in 0070 0099; do
    convert "$t/fb/tick$n.png" -crop 1024x40+0+728 +repage "$t/fb/after.png"
    [ "$(compare -metric AE -fuzz 3% "$t/fb/before.png" "$t/fb/after.png" null: 2>&1)" = 0 ] ||
        { echo "the bar after switch $n"; exit 1; }
done

# The in-game menu: over the title (no play screen, all enabled), in endless
# mode (no Passport, 56 px apart) and over a level's intro (Passport and
# Restart disabled) (goldens).
run m1 --ticks 40 --out "$t/m1" --shot 39 -e "10 key Space
30 post GAMECMD_PUSHSTATE 6" >/dev/null
same "$t/m1/tick0039.png" frontend_menu_title.png
run m2 --ticks 40 --out "$t/m2" --shot 39 -e "10 key Space
20 level 5 1
30 post GAMECMD_PUSHSTATE 6" >/dev/null
same "$t/m2/tick0039.png" frontend_menu_endless.png
run m3 --play 2:1 --ticks 20 --out "$t/m3" --shot 19 -e "10 post PLAYCMD_MENU" >/dev/null
same "$t/m3/tick0019.png" frontend_menu_intro.png
# Escape resumes; Options leads on to the options dialog; a disabled
# Passport does nothing.
out=$(run m4 --play 2:1 --ticks 40 --trace -e "10 post PLAYCMD_MENU
15 key Escape
20 post PLAYCMD_MENU
22 click PLAYMENU_PASSPORT
25 click PLAYMENU_OPTIONS")
echo "$out" | grep -qx '16 command 42052 0'
echo "$out" | grep -qx '18 command 42053 42052'
! echo "$out" | grep -q 'command 42053 44094'
echo "$out" | grep -q 'command 42053 42051'
echo "$out" | grep -q 'state push 7 OPTIONS'

# The quit dialog (golden): Escape resumes with no question; its way out is
# the answer, with no box after it: Quit to desktop ends the game at once,
# Quit to title goes to the title.
run q --play 2:1 --ticks 20 --out "$t/q" --shot 19 -e "10 post PLAYCMD_QUITDIALOG" >/dev/null
same "$t/q/tick0019.png" frontend_quit.png
out=$(run q2 --play 2:1 --ticks 30 --trace -e "10 post PLAYCMD_QUITDIALOG
15 key Escape")
echo "$out" | grep -q 'state pop 25 QUIT'
! echo "$out" | grep -q 'state push 5 MESSAGEBOX'
while read -r n item id then; do
    out=$(run "$n" --play 2:1 --ticks 30 --trace -e "10 post PLAYCMD_QUITDIALOG
16 click $item" </dev/null)
    echo "$out" | grep -q "^17 command $id " || { echo "$n: $item not sent"; exit 1; }
    ! echo "$out" | grep -q 'state push 5 MESSAGEBOX' || { echo "$n: a box after $item"; exit 1; }
    echo "$out" | grep -q "^$then" || { echo "$n: not '$then'"; exit 1; }
done <<EOF
q3 PLAYMENU_QUITTODESKTOP 44089 ticks 1[78] state 0
q4 PLAYMENU_QUITTOTITLE 44088 18 state set 3 TITLE
EOF

# The mode dialog: endless without a saved game, track 7 (goldens); a second
# opener while it is up does nothing; Escape closes it, posting nothing.
run d1 --ticks 40 --out "$t/d1" --shot 39 -e "10 key Space
20 level 5 1
30 post GAMECMD_PUSHSTATE 27" >/dev/null
same "$t/d1/tick0039.png" frontend_mode_endless.png
run d2 --ticks 40 --out "$t/d2" --shot 39 -e "10 key Space
20 level 7 1
30 post GAMECMD_PUSHSTATE 27" >/dev/null
same "$t/d2/tick0039.png" frontend_mode_track7.png
out=$(run d3 --ticks 50 --trace -e "10 key Space
30 post GAMECMD_PUSHSTATE 27
35 post GAMECMD_PUSHSTATE 58
40 key Delete")
[ "$(echo "$out" | grep -c 'state push')" = 1 ]
echo "$out" | grep -q '^40 state pop 27 MODE'
# Select level with only level 1 open: level -1, the level dialog pushed.
out=$(run d4 --ticks 50 --trace -e "10 key Space
30 post GAMECMD_PUSHSTATE 27
40 post MODECMD_SELECTLEVEL
45 level")
echo "$out" | grep -q 'command 42024 49'
echo "$out" | grep -q '^45 level 2 -1 '

# The premium dialog (golden); Bonus levels too early shows the locked
# message and changes neither mode nor track.
out=$(run p --ticks 50 --trace --out "$t/p" --shot 39 -e "10 key Space
30 post GAMECMD_PUSHSTATE 58
40 post PREMIUMCMD_LEVELS
48 level")
same "$t/p/tick0039.png" frontend_premium.png
echo "$out" | grep -q '^41 state push 5 MESSAGEBOX'
echo "$out" | grep -q '^48 level 2 '

# The tips book: its first page (golden); Previous there and Next on the
# last page change nothing; the career's ends at page 21, endless at 20.
out=$(run b --play 2:1 --ticks 80 --trace --sound-log --out "$t/b" --shot 19 --shot 69 -e "10 post PLAYCMD_HELP
15 post TIPSBOOK_PREVIOUS
$(for k in $(seq 20 40); do echo "$k post 42206"; done)
75 key Space")
same "$t/b/tick0019.png" frontend_tips_first.png
same "$t/b/tick0069.png" frontend_tips_last.png
echo "$out" | grep -q '^16 @[0-9]* sound start GAME_BADCLICK'
echo "$out" | grep -q '^41 @[0-9]* sound start GAME_BADCLICK'
[ "$(echo "$out" | grep -c 'sound start GAME_GAMEPLAYTIPNEXT')" = 20 ]
echo "$out" | grep -q 'command 42200 42032'
out=$(run b2 --play 5:1:endless --ticks 60 --trace --sound-log -e "10 post PLAYCMD_HELP
$(for k in $(seq 20 39); do echo "$k post 42206"; done)")
[ "$(echo "$out" | grep -c 'sound start GAME_GAMEPLAYTIPNEXT')" = 19 ]
echo "$out" | grep -q '^40 @[0-9]* sound start GAME_BADCLICK'
# The mode dialog's career row with a saved game and level 4 open (golden):
# Continue, Visit shire and Select level; Select level before the saved-game
# warning was seen asks it instead of opening the level dialog.
home s career4.prefs
run s --play 2:4 --ticks 30 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10" >/dev/null
[ -n "$(find "$t/s" -name '*.sav')" ]
out=$(run s --ticks 50 --trace --out "$t/s/o" --shot 39 -e "10 key Space
20 level 2 4
30 post GAMECMD_PUSHSTATE 27
40 post MODECMD_SELECTLEVEL")
same "$t/s/o/tick0039.png" frontend_mode_career_saved.png
echo "$out" | grep -q ' command 45163 '
! echo "$out" | grep -q 'command 42024 49'

# The endless map select of a fresh profile (golden): map 1 open, the rest
# locked; locked map 5 shows its message (golden) and starts nothing;
# Escape goes back to the title.
out=$(run e1 --ticks 100 --trace --out "$t/e1" --shot 59 --shot 80 -e "10 key Space
20 level 5 1
30 post GAMECMD_SETSTATE 47
65 click ENDLESSCMD_LOCKED+5
85 key Return
90 key Escape")
same "$t/e1/tick0059.png" frontend_endless_fresh.png
same "$t/e1/tick0080.png" frontend_endless_locked.png
echo "$out" | grep -qx '66 command 305 0'
echo "$out" | grep -q '^66 state push 5 MESSAGEBOX'
! echo "$out" | grep -q 'command 40005'
echo "$out" | grep -q '^9[0-9] command 40012 '
echo "$out" | grep -qx 'ticks 100 state 3 TITLE'
# Maps 3 and 5 open (golden); open map 3 starts the endless game on it.
home e2 maps.prefs
out=$(run e2 --ticks 90 --trace --out "$t/e2" --shot 59 -e "10 key Space
20 level 5 1
30 post GAMECMD_SETSTATE 47
65 click ENDLESSCMD_PLAY+3
85 level")
same "$t/e2/tick0059.png" frontend_endless_maps.png
echo "$out" | grep -qx '66 command 203 0'
echo "$out" | grep -q '^67 state set 4 PLAY'
echo "$out" | grep -q '^85 level 5 3 start 3'

# The guides from the title's premium content: the strategy guide's first
# page (golden, Previous off, the row 10 px lower); the making-of guide
# turned to its last page (golden, Next off: the third click sends nothing),
# Previous back, Escape to the title.
PREMIUM="10 key Space
30 click TITLECMD_PREMIUM"
# The premium dialog's Close button closes it and sends nothing more.
out=$(run pc --ticks 70 --trace -e "$PREMIUM
50 click PREMIUMCMD_CLOSE")
echo "$out" | grep -q '^5[0-9] state pop 58 PREMIUM'
echo "$out" | grep -qx 'ticks 70 state 3 TITLE'
out=$(run g1 --ticks 90 --trace --out "$t/g1" --shot 89 -e "$PREMIUM
50 click PREMIUMCMD_STRATEGY")
same "$t/g1/tick0089.png" frontend_guide_first.png
echo "$out" | grep -q '^3[0-9] state push 58 PREMIUM'
echo "$out" | grep -q '^5[0-9] state set 56 '
out=$(run g2 --ticks 130 --trace --out "$t/g2" --shot 105 -e "$PREMIUM
50 click PREMIUMCMD_MAKING
85 click MSGBOX_NEXT
90 click MSGBOX_NEXT
95 click MSGBOX_NEXT
110 click MSGBOX_PREVIOUS
120 key Escape")
same "$t/g2/tick0105.png" frontend_guide_last.png
echo "$out" | grep -q '^5[0-9] state set 57 '
[ "$(echo "$out" | grep -c ' command 42034 ')" = 2 ]
echo "$out" | grep -qx '111 command 42038 0'
echo "$out" | grep -q '^12[0-9] state set 3 TITLE'

# The bonus campaign from the title (a player who passed career level 25):
# the premium content, Levels, the globe's Play, the first level's sign; the
# player's Bungalow demolished and a Bungalow built on its lot twice over
# through the bar's menus meets the goal; the pass sign (golden).
home bp career25.prefs
lot() { click "$1" 840 345; }
out=$(run bp --ticks 3900 --trace --out "$t/bp" --shot 3899 -e "$PREMIUM
60 click PREMIUMCMD_LEVELS
200 click GLOBECMD_PLAY
300 click SIGNCMD_INTRO_CONTINUE
400 key Space
$(lot 420)
470 click BARMENUHOUSE_CMD_DEMOLISH
$(lot 1020)
1080 click BARMENUPLOT_CMD_CONSTRUCTHOUSE
1120 click BARMENUCONSTRUCTHOUSE_CMD_FIRST
$(lot 1800)
1860 click BARMENUHOUSE_CMD_DEMOLISH
$(lot 2420)
2480 click BARMENUPLOT_CMD_CONSTRUCTHOUSE
2520 click BARMENUCONSTRUCTHOUSE_CMD_FIRST
3400 print goals")
echo "$out" | grep -q '^[0-9]* state set 46 GLOBE'
echo "$out" | grep -q '^2[0-9][0-9] state set 4 PLAY'
[ "$(echo "$out" | grep -c ' command 3061 0$')" = 2 ]
echo "$out" | grep -q '^3400 @[0-9]* goal 0 type 8 met Build 2 buildings$'
echo "$out" | grep -q '^[0-9]* @[0-9]* win$'
echo "$out" | grep -q '^[0-9]* @[0-9]* signs StartSign 3 '
same "$t/bp/tick3899.png" frontend_bonus_pass.png
exit 0
