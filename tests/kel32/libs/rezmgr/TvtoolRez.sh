#!/bin/sh
# tvtool rez and vkf --rez on archives and folders: TvtoolRez.sh TVTOOL
. "$(dirname "$0")/../../../support/script.sh"
set -u
T="$1"
W=$t

mkdir -p "$W/one" "$W/main/info" "$W/main/game/images" "$W/over/GAME/IMAGES" "$W/over/GAME/sounds"
printf 'WXYZ' > "$W/one/A.PNG"
printf '[BUILD]\nNAME=main\n' > "$W/main/info/game.vkf"
printf 'main png' > "$W/main/game/images/logo.png"
printf 'main jpg' > "$W/main/game/images/logo.jpg"
printf 'over png' > "$W/over/GAME/IMAGES/LOGO.PNG"
printf 'click' > "$W/over/GAME/sounds/click.wav"

# The minimal archive, byte for byte the same each time.
"$T" rez pack "$W/one" "$W/one.rez"
[ "$(wc -c < "$W/one.rez")" -eq 203 ] || fail "minimal size"
[ "$(tail -c 4 "$W/one.rez")" = "WXYZ" ] || fail "minimal data"
"$T" rez pack "$W/one" "$W/one2.rez"
cmp -s "$W/one.rez" "$W/one2.rez" || fail "not reproducible"
"$T" rez pack "$W/one" - | cmp -s "$W/one.rez" - || fail "pack to stdout"

# Archives and folders list alike, with and without overlays.
"$T" rez pack "$W/main" "$W/main.rez"
"$T" rez pack "$W/over" "$W/over.rez"
[ "$("$T" rez ls --rez "$W/main.rez")" = "$("$T" rez ls --rez "$W/main")" ] || fail "ls archive vs folder"
a=$("$T" rez ls --rez "$W/main.rez" --overlay "$W/over.rez")
[ "$a" = "$("$T" rez ls --overlay "$W/over" --rez "$W/main")" ] || fail "ls with overlay"
echo "$a" | grep -q "^GAME/SOUNDS/CLICK.WAV	5$" || fail "overlay adds: $a"
echo "$a" | grep -q "^GAME/IMAGES/LOGO.PNG	8$" || fail "overlay item: $a"

# The replace rule: overlays replace, --keep keeps the main archive's item.
[ "$("$T" rez cat --rez "$W/main.rez" --overlay "$W/over" GAME_IMAGES_LOGO.PNG)" = "over png" ] || fail "replace"
[ "$("$T" rez cat --rez "$W/main" --overlay "$W/over.rez" --keep game/images/logo.png)" = "main png" ] || fail "keep"
[ "$("$T" rez cat --rez "$W/main.rez" 'game\images\logo.jpg')" = "main jpg" ] || fail "cat"
[ "$("$T" rez find --rez "$W/main.rez" 'game/images/logo.*')" = "game/images/LOGO.JPG	8" ] || fail "find"
[ "$("$T" rez find --rez "$W/main" 'game/images/logo.*')" = "game/images/LOGO.JPG	8" ] || fail "find folder"
if "$T" rez cat --rez "$W/main.rez" game/images/none.png >/dev/null 2>&1; then fail "missing item"; fi
if "$T" rez find --rez "$W/main.rez" 'nowhere/*.*' >/dev/null 2>&1; then fail "missing pattern"; fi
if "$T" rez ls --rez "$W/one" --overlay "$W/missing.rez" >/dev/null 2>&1; then fail "missing overlay"; fi

# The data folder: its main archive by default, or the folder itself.
mkdir -p "$W/data"
cp "$W/main.rez" "$W/data/TOVARRA5.rez"
[ "$(TOVARRA5_DATA="$W/data" "$T" rez cat info/game.vkf)" = "$(printf '[BUILD]\nNAME=main')" ] || fail "data archive"
[ "$(TOVARRA5_DATA="$W/over" "$T" rez cat GAME/IMAGES/LOGO.PNG)" = "over png" ] || fail "data folder"
[ "$("$T" rez cat --data "$W/data" --overlay "$W/over" game/images/logo.png)" = "over png" ] || fail "--data"
if TOVARRA5_DATA="$W/nowhere" "$T" rez ls >/dev/null 2>&1; then fail "missing data folder"; fi

# Names the reader could never reach are refused.
mkdir -p "$W/bad"
printf 'x' > "$W/bad/A_B.PNG"
if "$T" rez pack "$W/bad" "$W/bad.rez" 2>/dev/null; then fail "pack refused name"; fi
[ ! -e "$W/bad.rez" ] || fail "refused pack left a file"

# An information file through the resource access.
out=$("$T" vkf dump --rez "$W/main.rez" info/game.vkf)
[ "$out" = "CVekInfo::DumpToLog start
  type = BUILD
    ---
      name = NAME val = main
CVekInfo::DumpToLog end" ] || fail "vkf dump --rez: $out"
[ "$("$T" vkf get --rez "$W/main" INFO/GAME.VKF BUILD NAME)" = "main" ] || fail "vkf get --rez"
echo ok
