#!/bin/sh
# tvtool level row, table, show and record: TvtoolLevel.sh TVTOOL DATADIR
set -eu
T="$1"
DATA="$2"
cd "$(dirname "$0")/../data"
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The three tables against the rows checked once against the typed figures.
for t in 2 5 7; do
  "$T" level table --track $t | diff -u level_table_track$t.golden - || fail "table $t"
done
[ "$("$T" level row --track 7 --level 2)" = \
  "| 2 | 600 | 0 | 1482 | 250,000 | 3 | 0 | 1500 | 1 | 1 | 10 | 2 | SellFirstTimeSecs 10 | Buy 2; Rent 4000 |" ] \
  || fail "row"
if "$T" level row --track 5 --level 9 2>/dev/null; then fail "endless has no map 9"; fi
if "$T" level table --track 3 2>/dev/null; then fail "track 3 has no table"; fi

# A level file given by hand, and the sample data's own.
printf '[Goals]\nLevelTimeSecs=900\nDamageFirstTimeSecs=0\n' > "$tmp/l.vkf"
out=$("$T" level show --track 2 --level 1 --file "$tmp/l.vkf")
echo "$out" | grep -qx 'GetLevelTimer 900000' || fail "file time"
echo "$out" | grep -qx 'GetLevelExpertTimeInMillis 300000' || fail "expert from the table time"
echo "$out" | grep -qx 'GetDamageFirstTimeMillis 0' || fail "file 0 wins"
out=$("$T" level show --track 2 --level 46)
echo "$out" | grep -qx 'GetLevelTimer 0' || fail "46: time"
echo "$out" | grep -qx 'GetDamageFirstTimeMillis 60000' || fail "46: last-level default"
echo "$out" | grep -qx 'title (none)' || fail "46: no title"
out=$("$T" level show --track 2 --level 4 --data "$DATA")
echo "$out" | grep -qx 'title "WILLOWBY - Level 4"' || fail "title from the texts: $(echo "$out" | grep title)"
echo "$out" | grep -qx 'GetLevelTimer 480000' || fail "the sample level file's time"

# The record: written, read back byte for byte, damage refused.
"$T" level record --track 2 --level 12 --out "$tmp/r.bin" >/dev/null
[ "$(wc -c < "$tmp/r.bin")" -eq 824 ] || fail "record size"
"$T" level record --load "$tmp/r.bin" | head -n 1 | grep -qx 'loaded 824 bytes; saved again byte for byte' \
  || fail "round trip"
printf '\002' | dd of="$tmp/r.bin" bs=1 seek=4 conv=notrunc 2>/dev/null
if "$T" level record --load "$tmp/r.bin" 2>/dev/null; then fail "mode 2 accepted"; fi
head -c 100 /dev/zero > "$tmp/short.bin"
if "$T" level record --load "$tmp/short.bin" 2>/dev/null; then fail "short record accepted"; fi
echo ok
