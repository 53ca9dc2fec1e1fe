#!/bin/sh
# Every screen a player reaches, shot by game runs (in one tvtool games
# process) and laid out in contact sheets (goldens, 4 by 4 screens each, in
# the order of the list below), each screen checked for its layout: a text outside its box, past
# its picture, the screen or a panel's edge, over another text or partly
# over a control, under 3:1 against what it stands on, or wrapped to end on
# a lone word; a picture or sprite over a text's letters; a control past the
# screen or its panel's border; a cover or map sprite over a control, the top bar or the bar; a
# blank badge, a badge over a badge or a digit, a meter bar past its panel,
# a mark over a house's roof. Every finding must be in screens/allowed.txt
# (each entry naming what places that overlap) or in screens/pending.txt
# (faults of the towns' layouts, to be emptied; an entry the check no
# longer finds fails too). $1 tvtool, $2 the data folder, $3 the goldens. TV_UPDATE_GOLDEN=1 writes the sheets instead of
# comparing them; TV_SOFT=1 keeps the work folder and goes on after a fault.
set -e
t=$(mktemp -d)
[ -n "$TV_SOFT" ] && echo "kept $t" || trap 'rm -rf "$t"' EXIT
TV=$1 DATA=$2 GOLD=$3/screens
bad=0
fail() { echo "FAIL: $*"; bad=1; [ -n "$TV_SOFT" ] || exit 1; }
# click TICK X Y: a left click at a point, for what shows no control: a plot
# of the town, the bar's tabs, a menu's button in the tick its menu comes.
click() { printf '%s ldown %s %s\n%s lup %s %s\n' "$1" "$2" "$3" "$1" "$2" "$3"; }
# run NAME ARGS...: one game run with the layout check, its shots in $t/NAME,
# its output in $t/NAME.txt. The runs are gathered, then played in turn by one
# "tvtool games" process.
: >"$t/runs"
runs=0
run() {
    runs=$((runs + 1))
    n=$1
    shift
    printf '%s\0' "$t/$n.txt" --data "$DATA" --home "$t/$n/h" --out "$t/$n" --layout "$@" >>"$t/runs"
    printf '\0' >>"$t/runs"
}
# pick NAME SHOT SCREEN: the shot is that screen of the sheets.
: >"$t/screens"
pick() { echo "$3 $t/$1/$2" >>"$t/screens"; }

# Start-up: the loading picture, the logo.
run boot --ticks 101 --shot p3 --shot 100
pick boot p0003.png loading
pick boot tick0100.png logo

# A new player: the title, the players, the name typed, the title again.
run front --ticks 80 --shot 19 --shot 35 --shot 58 --shot 75 -e "10 key Space
20 click TITLECMD_CHANGEPROFILE
40 click USERLIST_NEW
55 type Dee
60 key Return"
pick front tick0019.png title
pick front tick0035.png players
pick front tick0058.png name_entry
pick front tick0075.png title_welcome

# The dialogs over the title: options, mode, premium, a message box, the
# level select, the endless map select.
run options --ticks 40 --shot 39 -e "10 key Space
30 post GAMECMD_OPTIONS"
pick options tick0039.png options
run mode --ticks 40 --shot 39 -e "10 key Space
30 post GAMECMD_PUSHSTATE 27"
pick mode tick0039.png mode
run premium --ticks 40 --shot 39 -e "10 key Space
30 post GAMECMD_PUSHSTATE 58"
pick premium tick0039.png premium
run box --ticks 40 --shot 39 -e "10 key Space
30 dialog yesno"
pick box tick0039.png message_box
run levels --ticks 60 --shot 59 -e "10 key Space
30 post GAMECMD_PUSHSTATE 49"
pick levels tick0059.png level_select
run maps --ticks 60 --shot 59 -e "10 key Space
20 level 5 1
30 post GAMECMD_SETSTATE 47"
pick maps tick0059.png endless_maps

# The career: the globe, level 1's sign, the tutorial's bar menus (money,
# lot, construct house, the job in progress) under the career's top bar.
# Each click follows the advisor's line that asks for it (the money tab after
# "Rent is waiting", the lot after "Let us build a house"), as a player's would.
run road --tip-log --ticks 2090 --shot 200 --shot 390 --shot 1210 --shot 1880 --shot 2015 --shot 2080 \
    -e "10 key Space
20 click TITLECMD_CHANGEPROFILE
40 click USERLIST_NEW
55 type Dee
60 key Return
80 click TITLECMD_PLAYCAREER
300 click GLOBECMD_PLAY
400 click SIGNCMD_INTRO_CONTINUE
600 key Space
$(click 1130 120 630)
$(click 1830 380 330)
1930 click BARMENUPLOT_CMD_CONSTRUCTHOUSE
2020 click BARMENUCONSTRUCTHOUSE_CMD_FIRST"
pick road tick0200.png globe
pick road tick0390.png level1_sign
pick road tick1210.png money_menu
pick road tick1880.png lot_menu
pick road tick2015.png construct_menu
pick road tick2080.png job_menu

# Level 4: its sign, a house of the player's, its demolition, the empty
# lot, the Farmhouse built, the workers, materials and money tabs.
run level4 --play 2:4 --ticks 840 --shot 90 --shot 230 --shot 260 --shot 710 --shot 750 \
    --shot 775 --shot 790 --shot 810 --shot 830 -e "100 click SIGNCMD_INTRO_CONTINUE
$(click 190 610 350)
240 click BARMENUHOUSE_CMD_DEMOLISH
270 key Space
$(click 700 610 350)
$(click 740 480 693)
$(click 760 462 693)
780 post 3001
800 post 3002
820 post 3000"
pick level4 tick0090.png level4_sign
pick level4 tick0230.png house_menu
pick level4 tick0260.png demolish_menu
pick level4 tick0710.png empty_lot_menu
pick level4 tick0750.png construct_menu4
pick level4 tick0775.png build_menu
pick level4 tick0790.png workers_menu
pick level4 tick0810.png materials_menu
pick level4 tick0830.png money_menu4

# Faults of the passport, the top bar and the house menus: the passport
# over a level, a house's plate with its upgrade button under the mouse.
run passport --play 2:4 --ticks 80 --shot 79 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
40 post PLAYCMD_PASSPORT"
pick passport tick0079.png passport_in_play
run upgradeplate --play 2:4 --ticks 240 --shot 239 -e "100 click SIGNCMD_INTRO_CONTINUE
$(click 220 610 350)
232 move 573 694"
pick upgradeplate tick0239.png house_upgrade_plate
# Level 4's houses as a player meets them: one under the mouse (its
# outline, no mark on its roof), one with three upgrades in the bar (its
# picture and badges), a run-down one being restored (the job's heading and
# its meter on the panel).
run hovered --play 2:4 --ticks 60 --shot 59 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
40 move 610 350"
pick hovered tick0059.png house_hovered
run upgraded --play 2:4 --ticks 60 --shot 59 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
20 plot 6 part 1
20 plot 6 part 4
20 plot 6 part 7
$(click 40 610 350)"
pick upgraded tick0059.png house_upgraded
run restore --play 2:4 --ticks 90 --shot 89 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
20 plot 6 rundown 1
30 restorejob 6
$(click 40 610 350)"
pick restore tick0089.png restore_job
# Level 4: the house-upgrade menu of a house of the player's (each option
# the picture of what it adds), the first option's plate under the mouse.
run upgrade --play 2:4 --ticks 300 --shot 290 -e "100 click SIGNCMD_INTRO_CONTINUE
$(click 220 610 350)
240 post BARMENUHOUSE_CMD_UPGRADE
270 move 457 694"
pick upgrade tick0290.png upgrade_menu
# The paint menu of that house (no button of the house menu leads to it; its
# command does), the light blue colour under the mouse.
run paint --play 2:4 --ticks 300 --shot 290 -e "100 click SIGNCMD_INTRO_CONTINUE
$(click 220 610 350)
240 post BARMENUHOUSE_CMD_PAINT
270 move 415 694"
pick paint tick0290.png paint_menu

# The other sample levels' intro signs over their towns: career 2, 3, 5
# and 23, the first endless map, the first bonus level.
for p in 2:2 2:3 2:5 2:23 5:1:endless 7:1; do
    n=sign_$(echo "$p" | tr ':' '_')
    run "$n" --play "$p" --ticks 91 --shot 90
    pick "$n" tick0090.png "$n"
done

# Level 4 won: the pass sign; level 5 lost: the fail sign.
run pass --play 2:4 --ticks 660 --shot 650 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
50 build 9 2 1
50 build 6 6 1
50 build 0 6 1
50 build 1 6 1"
pick pass tick0650.png pass_sign
run loss --play 2:5 --ticks 400 --shot 390 -e "100 click SIGNCMD_INTRO_CONTINUE
200 timer 1000"
pick loss tick0390.png fail_sign

# In a level: the mail, the tips book, the in-game menu.
run mail --play 2:4 --ticks 80 --shot 79 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
40 mail chance"
pick mail tick0079.png mail
run tips --play 2:1 --ticks 20 --shot 19 -e "10 post PLAYCMD_HELP"
pick tips tick0019.png tips_book
run menu --play 2:1 --ticks 20 --shot 19 -e "10 post PLAYCMD_MENU"
pick menu tick0019.png game_menu

# Endless: the top bar, the score entry and the score table after the game.
run endless --play 5:1:endless --ticks 700 --shot 300 --shot 612 --shot 680 -e "40 earn 1000000
40 build 0 26 1
40 build 1 26 1
40 build 3 26 1
40 build 5 26 1
520 post SIGNCMD_PASS_CONTINUE
600 type Dee
640 click MSGBOX_OK"
pick endless tick0300.png endless_topbar
pick endless tick0612.png score_entry
pick endless tick0680.png score_table

# The shire with its intro sign come to rest, the guides.
run shire --ticks 120 --shot 119 -e "5 level 2 1
5 post GAMECMD_SETSTATE 55"
pick shire tick0119.png shire
run guide --ticks 90 --shot 89 -e "10 key Space
30 click TITLECMD_PREMIUM
50 click PREMIUMCMD_STRATEGY"
pick guide tick0089.png guide

# The picture books and the About box: the strategy guide's second page,
# the making-of's first, the tips book's second page, the About box over
# the title.
run guide2 --ticks 110 --shot 109 -e "10 key Space
30 click TITLECMD_PREMIUM
50 click PREMIUMCMD_STRATEGY
95 click MSGBOX_NEXT"
pick guide2 tick0109.png guide_page2
run making --ticks 90 --shot 89 -e "10 key Space
30 click TITLECMD_PREMIUM
50 click PREMIUMCMD_MAKING"
pick making tick0089.png making_of
run tip2 --play 2:1 --ticks 30 --shot 29 -e "10 post PLAYCMD_HELP
20 post TIPSBOOK_NEXT"
pick tip2 tick0029.png tips_page2
run about --ticks 40 --shot 39 -e "10 key Space
30 post GAMECMD_ABOUT"
pick about tick0039.png about
# Screens just after a change on them: the options with both knobs moved
# (one knob each), the title a frame after the premium dialog closed
# (nothing of it left; on the closing tick the layout check still sees the
# dialog's controls), the globe after Skip Tutorial (the next level's pin
# standing in the marker's ring).
run knobs --ticks 60 --shot 59 -e "10 key Space
30 post GAMECMD_OPTIONS
40 grab OPTIONSCMD_SOUNDPRESS
42 slide OPTIONSCMD_SOUNDPRESS 73
44 slide OPTIONSCMD_SOUNDPRESS 49
46 drop OPTIONSCMD_SOUNDPRESS 49
48 grab OPTIONSCMD_MUSICPRESS
50 slide OPTIONSCMD_MUSICPRESS 29
52 drop OPTIONSCMD_MUSICPRESS 29"
pick knobs tick0059.png options_knobs_moved
run closed --ticks 52 --shot 51 -e "10 key Space
30 post GAMECMD_PUSHSTATE 58
50 key Escape"
pick closed tick0051.png premium_closed
run skipped --play 2:1 --ticks 700 --shot 690 -e "100 post PLAYCMD_SKIPTUTORIAL
110 key Y y"
pick skipped tick0690.png globe_after_skip

# Level 4's locked construct menus over an empty lot of the player's (each
# model its own picture under the padlock): the services with the Windmill's
# plate, the buildings with the Workshop's, the parks with Back under the
# mouse; the high-score table of a new player, still empty.
run locked --play 2:4 --ticks 210 --shot 100 --shot 150 --shot 200 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
20 build 6 0 1
$(click 40 610 350)
80 click BARMENUPLOT_CMD_CONSTRUCTSERVICE
90 move 418 694
110 click BARMENU_CMD_BACK
130 click BARMENUPLOT_CMD_CONSTRUCTBUILDING
140 move 449 694
160 click BARMENU_CMD_BACK
180 click BARMENUPLOT_CMD_CONSTRUCTPARK
190 move 815 694"
pick locked tick0100.png locked_services
pick locked tick0150.png locked_buildings
pick locked tick0200.png locked_parks_back
run noscores --ticks 60 --shot 59 -e "10 key Space
30 post GAMECMD_SETSTATE 9"
pick noscores tick0059.png score_table_empty
# The saved-game warning over the title; the quit dialog over a level.
run savewarn --ticks 40 --shot 39 -e "10 key Space
30 post TITLECMD_SAVEWARNING"
pick savewarn tick0039.png saved_game_warning
run quit --play 2:1 --ticks 20 --shot 19 -e "10 post PLAYCMD_QUITDIALOG"
pick quit tick0019.png quit_box

# The check finds a fault: a box's title too long for its header line.
run long --ticks 40 --shot 39 -e "10 key Space
30 dialog yesno title:Reset_the_records_of_every_player"

"$TV" games "$t/runs" >"$t/status" 2>&1 || true
[ "$(grep -c ' status ' "$t/status")" = "$runs" ] || fail "tvtool games: $(tail -3 "$t/status")"
while read -r out _ st; do
    [ "$st" = 0 ] || fail "$(basename "$out" .txt): status $st: $(tail -3 "$out")"
done <"$t/status"
# The shots show what they are named for only when the lesson kept pace.
for step in "collect-rent 1: money menu open" "construct 3: construct menu open" \
    "construct 5: construction started"; do
    grep -q "tips level 1 $step" "$t/road.txt" || fail "road: the lesson never reached '$step'"
done
grep -qx 'tick0039.png layout text "RESET THE RECORDS OF EVERY PLAYER" runs outside its box' \
    "$t/long.txt" || fail "long: the title is not found outside its box: $(grep layout "$t/long.txt")"

# The sheets.
rm -f "$t"/sheet*.png
split -l 16 -d "$t/screens" "$t/part"
for p in "$t"/part*; do
    k=${p##*part}
    montage $(awk '{print $2}' "$p") -tile 4x4 -geometry 256x192+2+2 -background '#202020' \
        -depth 8 "$t/sheet$k.png"
    if [ -n "$TV_UPDATE_GOLDEN" ]; then
        cp "$t/sheet$k.png" "$GOLD/sheet$k.png"
    elif [ "$(compare -metric AE "$t/sheet$k.png" "$GOLD/sheet$k.png" null: 2>&1)" != 0 ]; then
        fail "sheet$k.png differs"
    fi
done

# The layout findings: "SCREEN | FINDING", each allowed or pending.
: >"$t/found"
while read -r name shot; do
    f=$(basename "$shot")
    sed -n "s/^$f layout /$name | /p" "$(dirname "$shot").txt" >>"$t/found"
done <"$t/screens"
grep -v '^#' "$GOLD/allowed.txt" | grep . | while IFS= read -r l; do
    echo "$l" | grep -q ' | placed by: ..' || echo "allowed.txt says not what places: $l"
done >"$t/unplaced"
[ ! -s "$t/unplaced" ] || fail "$(cat "$t/unplaced")"
{
    grep -v '^#' "$GOLD/allowed.txt" | sed 's/ | placed by: .*$//'
    grep -v '^#' "$GOLD/pending.txt"
} | grep . | sort -u >"$t/known"
# An entry for screen * stands for every screen.
sort -u "$t/found" | while IFS= read -r l; do
    grep -qxF -- "$l" "$t/known" || grep -qxF -- "* | ${l#* | }" "$t/known" || echo "$l"
done >"$t/new"
[ ! -s "$t/new" ] || fail "layout findings:
$(cat "$t/new")"
# A pending fault the check no longer finds is mended: its entry goes.
sort -u "$t/found" >"$t/found.sorted"
grep -v '^#' "$GOLD/pending.txt" | grep . | while IFS= read -r l; do
    grep -qxF -- "$l" "$t/found.sorted" ||
        { [ "${l%% | *}" = "*" ] && cut -d'|' -f2- "$t/found.sorted" | grep -qxF -- " ${l#* | }"; } ||
        echo "$l"
done >"$t/stale"
[ ! -s "$t/stale" ] || fail "pending.txt names faults no longer found:
$(cat "$t/stale")"
exit $bad
