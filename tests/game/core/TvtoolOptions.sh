#!/bin/sh
# tvtool options on a fresh settings file: the defaults, the keys of a save in
# order, an AppGuid in its form; the next run raises the run count and writes
# only that.
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out=$("$1" options load --prefs "$dir/p")
printf "%s\n" "$out" | grep -qx 'NumRuns = 1'
printf "%s\n" "$out" | grep -qx 'StartFullScreen = 1'
printf "%s\n" "$out" | grep -qx 'MusicVolume = 100'
out=$("$1" options save --prefs "$dir/p")
keys=$(printf "%s\n" "$out" | sed 's/ = .*//' | tr '\n' ' ')
[ "$keys" = '[Software\Quillfern\Tovarra5] Version [Software\Quillfern\Tovarra5] VersionMajor [Software\Quillfern\Tovarra5] VersionMinor [Software\Quillfern\Tovarra5] ExePath [Levels] LastLevel0 [Levels] MaxLevel0 [Levels] LastLevel1 [Levels] MaxLevel1 [Info] Game [Info] Version [Content] AlwaysDownload [Content] NeverDownload [Audio] MusicVolume [Audio] MusicTrack [Net] AlwaysConnected [Misc] NumRuns [Misc] NumModeRuns0 [Misc] NumModeRuns1 [Misc] NumScoreSubmits [Misc] DisableWorldRecords [Misc] AppGuid [Misc] VersionSuffix ' ]
printf "%s\n" "$out" | grep -qx '\[Misc\] NumRuns = 1'
printf "%s\n" "$out" | grep -qEx '\[Misc\] AppGuid = [0-9A-F]{1,8}-[0-9A-F]{1,4}-[0-9A-F]{1,4}(-[0-9A-F]{1,2}){8}'
# The next run writes only what it changed: the run count, not what it read.
out=$("$1" options save --prefs "$dir/p")
printf "%s\n" "$out" | grep -qx '\[Misc\] NumRuns = 2'
! printf "%s\n" "$out" | grep -q -e AppGuid -e MusicVolume
"$1" options >/dev/null 2>&1 && exit 1
exit 0
