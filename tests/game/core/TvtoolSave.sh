#!/bin/sh
# tvtool save: a packed snapshot checks and unpacks to the same bytes; a
# changed version byte is refused with the game's line and exit status 1.
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'snapshot bytes\0\1\2' >"$dir/snap"
"$1" save pack "$dir/snap" "$dir/a.sav" --mode 1
[ "$(wc -c <"$dir/a.sav")" -eq 210000 ]
[ "$("$1" save check "$dir/a.sav")" = "ok bytes 17 mode 1" ]
"$1" save unpack "$dir/a.sav" "$dir/back"
cmp "$dir/snap" "$dir/back"
cp "$dir/a.sav" "$dir/b.sav"
printf '\040' | dd of="$dir/b.sav" bs=1 seek=209905 conv=notrunc 2>/dev/null
set +e
err=$("$1" save check "$dir/b.sav" 2>&1)
rc=$?
set -e
[ $rc -eq 1 ]
[ "$err" = "tvtool save check: CGameMgr::LoadGame() - Save file version mismatch! (32 / 31)" ]
exit 0
