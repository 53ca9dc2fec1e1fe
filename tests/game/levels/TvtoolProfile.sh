#!/bin/sh
# tvtool profile on the fixture settings: what loads (GUIDs apart) as the
# committed print; kept GUIDs kept, mended ones new and distinct; a resave
# with exact widths, mode 0600, that loads back the same.
set -e
tool=$1
data=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mask() { sed -E 's/^(\[User[0-9]\] Guid = ).*/\1<guid>/'; }
"$tool" profile print --prefs "$data/fixture.prefs" >"$dir/out"
mask <"$dir/out" | diff "$data/fixture.print" -
grep -qx '\[User0\] Guid = 5B2E9C41-7D3A-4F10-8B-6C-2D-9E-41-A7-03-5F' "$dir/out"
grep -qx '\[User1\] Guid = 1C44D0E2-0A9B-4C7E-91-3F-55-C8-07-B2-6D-E4' "$dir/out"
[ "$(grep -E '^\[User[2-4]\] Guid = [0-9A-F-]+$' "$dir/out" | sed 's/.* = //' | sort -u | grep -vc -e 5B2E9C41 -e 1C44D0E2)" = 3 ]

"$tool" profile resave --prefs "$data/fixture.prefs" "$dir/saved"
[ "$(stat -c %a "$dir/saved")" = 600 ]
width() { grep "^User$1:$2=" "$dir/saved" | sed 's/^[^=]*=//' | tr -d '\n' | wc -c; }
for slot in 0 1 2 3 4; do
    [ "$(width $slot AllTips)" = 72 ]
    [ "$(width $slot AllLevelStatus_Track2)" = 50 ]
    [ "$(width $slot AllLevelBestTimes_Track7)" = 450 ]
    [ "$(width $slot AllHouseConstructs)" = 45 ]
    [ "$(width $slot AllHouseUpgrades)" = 65 ]
    [ "$(width $slot AllLevelConstructions)" = 64 ]
done
! grep -q '^User5:' "$dir/saved"
"$tool" profile print --prefs "$dir/saved" >"$dir/again"
mask <"$dir/again" | diff "$data/fixture.print" -
"$tool" profile print --prefs "$dir/saved" | diff "$dir/again" -

# A fresh home: one profile named after the account.
"$tool" profile print --home "$dir/home" --account "Ann Smith" | grep -qx 'current 0 Ann Smith'
exit 0
