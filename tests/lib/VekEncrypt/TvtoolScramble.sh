#!/bin/sh
# tvtool scramble round trips and refusals: TvtoolScramble.sh TVTOOL WORKDIR
set -eu
T="$1"
W="$2/tvtool_scramble"
rm -rf "$W"
mkdir -p "$W"
fail() { echo "FAIL: $*" >&2; exit 1; }

head -c 70000 /dev/urandom > "$W/data.bin"
: > "$W/empty.bin"
printf 'x' > "$W/one.bin"
for f in data empty one; do
  "$T" scramble enc "$W/$f.bin" "$W/$f.txt"
  "$T" scramble dec "$W/$f.txt" "$W/$f.out"
  cmp "$W/$f.bin" "$W/$f.out" || fail "round trip $f"
done
# stdin to stdout
"$T" scramble enc < "$W/data.bin" | "$T" scramble dec | cmp - "$W/data.bin" || fail "pipe"
# The last letter pair holds the check byte: changing it always fails.
letters=$(cat "$W/one.txt")
last=$(printf '%s' "$letters" | cut -c4)
new=a; [ "$last" = a ] && new=b
printf '%s%s\n' "$(printf '%s' "$letters" | cut -c1-3)" "$new" > "$W/bad.txt"
if "$T" scramble dec "$W/bad.txt" "$W/bad.out" 2>/dev/null; then fail "changed letter accepted"; fi
printf 'a' > "$W/a.txt"
if "$T" scramble dec "$W/a.txt" "$W/a.out" 2>/dev/null; then fail "one letter accepted"; fi
echo ok
