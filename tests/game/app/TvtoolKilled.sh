#!/bin/sh
# tvtool game ended by SIGKILL (no shut-down, as a kill -9 or a power cut)
# right after each write of the settings while the game runs: a profile
# made, a profile deleted, the options closed with OK, a level's goals met,
# a level won and a level lost. The settings file then holds each change, and the game starts
# again from it with the change. $1 tvtool, $2 the data folder.
. "$(dirname "$0")/../../support/script.sh"
TV=$1 DATA=$2
# killed HOME SCRIPT [ARGS...]: the run must end by the kill.
killed() {
    h=$1 s=$2
    shift 2
    status=0
    "$TV" game --data "$DATA" --home "$t/$h" --ticks 400 "$@" -e "$s" >"$t/$h.out" 2>&1 ||
        status=$?
    [ "$status" = 137 ] || { cat "$t/$h.out"; fail "$h: status $status, not killed"; }
}
get() { XDG_CONFIG_HOME="$t/$1/config" "$TV" prefs get "$2" "$3"; }
# again HOME: the game starts from the file and ends as usual.
again() {
    "$TV" game --data "$DATA" --home "$t/$1" --ticks 20 >/dev/null || fail "$1: the start after the kill"
}
# One character of a level-status row.
status() { get "$1" User0 "AllLevelStatus_Track$2" | cut -c "$(($3 + 1))"; }
two() {
    mkdir -p "$t/$1/config/TOVARRA5"
    printf '%s\n' 'Misc:DefaultUserGuid=A1' 'Misc:NumUsers=2' 'User0:Guid=A1' 'User0:Name=Ann' \
        'User1:Guid=B2' 'User1:Name=Bob' >"$t/$1/config/TOVARRA5/TOVARRA5.prefs"
}

# A profile made with the name dialog.
killed made "10 post GAMECMD_PUSHSTATE 29
15 type Bo
16 key Return
30 kill"
again made
"$TV" profile print --home "$t/made" | grep -qx 'current 1 Bo' || fail "the profile made"

# The current profile deleted from the title.
two deleted
killed deleted "10 key Space
30 post TITLECMD_LISTCLOSED 44072
42 key Y
60 kill"
[ "$(get deleted Misc NumUsers)" = 1 ] || fail "the profile deleted"
again deleted
[ "$(get deleted User0 Name)" = Bob ] || fail "the profile left"

# The music knob moved in the options, then OK.
killed options "10 key Space
30 post GAMECMD_OPTIONS
34 grab OPTIONSCMD_MUSICPRESS
36 slide OPTIONSCMD_MUSICPRESS 29
38 drop OPTIONSCMD_MUSICPRESS 29
45 key Return
60 kill"
[ "$(get options Audio MusicVolume)" = 29 ] || fail "the options"
again options
[ "$(get options Audio MusicVolume)" = 29 ] || fail "the options after a start"

# Level 4's goals met (the Farmhouse and the rent) and the run killed during
# the earnings, long before the pass sign: the win is kept.
killed met "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
50 build 9 2 1
50 build 6 6 1
50 build 0 6 1
50 build 1 6 1
120 kill" --play 2:4
[ "$(status met 2 4)" -ge 2 ] && [ "$(status met 2 5)" = 1 ] || fail "the goals met"

# Level 4 won (its rating kept, level 5 open) and level 5 lost (begun).
killed won "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
40 post PLAYCMD_PASS
60 kill" --play 2:4
[ "$(status won 2 4)" -ge 2 ] && [ "$(status won 2 5)" = 1 ] || fail "the level won"
killed lost "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
40 post PLAYCMD_FAIL
60 kill" --play 2:5
[ "$(status lost 2 5)" = 1 ] && [ "$(get lost Levels LastLevel0)" = 5 ] || fail "the level lost"
again won
[ "$(status won 2 5)" = 1 ] || fail "the level won after a start"
exit 0
