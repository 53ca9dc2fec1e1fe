#!/bin/sh
# tvtool startup-options: OK writes the ten keys in order, Cancel writes
# nothing, the folder button leaves the dialog open.
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME="$dir/data"
out=$("$1" startup-options --prefs "$dir/p" 1004 1010 1008 1014 1)
keys=$(printf "%s\n" "$out" | tr '\n' '|')
[ "$keys" = "[Audio] DisableAllAudio = 0|[Display] FullScreen = 0|[Display] FullScreen32Bit = 0|[Internal] EnableLogging = 1|[Internal] EnableSleep = 0|[Display] DisableOptiBlits = 0|[Audio] DisableLowMemDS = 0|[Audio] DisableFreqControl = 0|[Audio] ForceAudioDS = 0|[Display] DisableQuickSwitch = 0|opened folder:$dir/data/TOVARRA5/|end code 1|" ]
[ -d "$dir/data/TOVARRA5" ]
# The stored values come back as the dialog's starting state.
out=$("$1" startup-options --prefs "$dir/p" 1)
printf "%s\n" "$out" | grep -qx '\[Display\] FullScreen = 0'
printf "%s\n" "$out" | grep -qx '\[Internal\] EnableLogging = 1'
out=$("$1" startup-options --prefs "$dir/p" 1009 2)
[ "$out" = "end code 2" ]
out=$("$1" startup-options --prefs "$dir/p" 1009)
[ "$out" = "end code -1234" ]
exit 0
