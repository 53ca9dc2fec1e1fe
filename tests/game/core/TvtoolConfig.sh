#!/bin/sh
# tvtool config on the sample data: the premium edition's version line, the English title,
# the log's steps in order. $1 tvtool, $2 the data folder.
set -e
out=$("$1" config --data "$2")
printf "%s\n" "$out" | grep -qx 'Version string is v1.1.mac.mac.pm...'
printf "%s\n" "$out" | grep -qx 'GAME_TITLE = Tovarra: The Heritage Era'
printf "%s\n" "$out" | grep -qx 'loaded info\\language.vkf'
printf "%s\n" "$out" | grep -qx 'loaded info\\lang-english.vkf'
steps=$(printf "%s\n" "$out" | grep -n -e '^Loading vkf files' -e '^Loading build parameter overrides[.][.][.]$' \
  -e '^Version string is' -e '^translation table' | cut -d: -f2 | cut -c1-12 | tr '\n' '|')
[ "$steps" = "Loading vkf |Loading buil|Version stri|translation |" ]
"$1" config --bogus >/dev/null 2>&1 && exit 1
exit 0
