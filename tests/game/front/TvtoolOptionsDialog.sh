#!/bin/sh
# The options dialog over a settings file with every key it edits set apart
# from its default: the boxes and knobs show the stored values (golden; the
# records box, there only with --online-scores, sits under About as the
# dialog is laid out), OK keeps them; opened again, the commands of the
# records box and a switch posted, OK stores what they set.
# $1 tvtool, $2 the data folder, $3 the goldens.
# TV_UPDATE_GOLDEN=1 writes the picture instead of comparing it.
. "$(dirname "$0")/../../support/script.sh"
. "$(dirname "$0")/../../support/golden.sh"
TV=$1 DATA=$2 GOLD=$3
# Every key the dialog edits, none at its default (the game starts windowed
# whatever is stored, so full screen shows unticked).
stored="Display:FullScreen=0 Misc:DisableWorldRecords=1 Audio:EffectsVolume=30 Audio:MusicVolume=70
Net:AlwaysConnected=1 Content:AlwaysDownload=1 Content:NeverDownload=1"
home() {
    for kv in $stored; do
        k=${kv%%=*}
        XDG_CONFIG_HOME="$t/$1/config" "$TV" prefs set "${k%%:*}" "${k#*:}" "${kv#*=}" >/dev/null
    done
}
# have HOME KEY=VALUE...: what the home's settings hold.
have() {
    h=$1
    shift
    for kv in "$@"; do
        k=${kv%%=*}
        got=$(XDG_CONFIG_HOME="$t/$h/config" "$TV" prefs get "${k%%:*}" "${k#*:}")
        [ "$got" = "${kv#*=}" ] || fail "$h: $k is $got, not ${kv#*=}"
    done
}
home s
"$TV" game --data "$DATA" --home "$t/s" --online-scores --ticks 70 --out "$t/s/out" --shot 39 -e "10 key Space
30 post GAMECMD_OPTIONS
42 key Return
50 post GAMECMD_OPTIONS
52 post OPTIONSCMD_RECORDSOFF
53 post OPTIONSCMD_ALWAYSDOWNLOADOFF
60 key Return" >/dev/null
tv_golden "$t/s/out/tick0039.png" "$GOLD/frontend_options_stored.png" ||
    fail "the dialog does not show the stored values"
# What the second opening's commands set; the rest as stored.
have s Misc:DisableWorldRecords=0 Content:AlwaysDownload=0 Net:AlwaysConnected=1 \
    Content:NeverDownload=1 Audio:EffectsVolume=30 Audio:MusicVolume=70 Display:FullScreen=0
