#!/bin/sh
# Settings and saves that cannot be written say why, and damaged settings give
# back what the latest write stored: the settings folder blocked by a file, a
# file size limit, a saved game into a missing folder, an empty key, an
# information file too large, the game's own shut-down, and a cut settings
# file after a fresh install. $1 tvtool, $2 the data folder.
. "$(dirname "$0")/../../support/script.sh"

# The folder of the settings is a file.
mkdir -p "$t/b/config"
: >"$t/b/config/TOVARRA5"
if XDG_CONFIG_HOME="$t/b/config" "$1" prefs set Audio Volume 70 2>"$t/err"; then
  fail "prefs set into a blocked folder succeeded"
fi
grep -q "cannot create the folder $t/b/config/TOVARRA5: Not a directory" "$t/err" ||
  fail "blocked folder: $(cat "$t/err")"
# ... and each command that stores the settings ends with the reason.
for c in "scores add --home $t/b --board 2 --name Ann --time 5" \
  "options save --prefs $t/b/config/TOVARRA5/p" "startup-options --prefs $t/b/config/TOVARRA5/p 1"; do
  # shellcheck disable=SC2086
  if "$1" $c >/dev/null 2>"$t/err"; then fail "$c into a blocked folder succeeded"; fi
  tail -n 1 "$t/err" | grep -q "cannot store the settings: cannot create the folder $t/b/config/TOVARRA5: Not a directory" ||
    fail "$c: $(cat "$t/err")"
done

# A file size limit: the write itself fails, and the reason is the system's.
big=$(head -c 4000 /dev/zero | tr '\0' x)
if (
  trap '' XFSZ
  ulimit -f 2
  XDG_CONFIG_HOME="$t/l" "$1" prefs set Misc Big "$big" 2>"$t/err"
); then
  fail "prefs set past the file size limit succeeded"
fi
grep -q "cannot write .*TOVARRA5.prefs.tmp.[0-9]*: File too large" "$t/err" ||
  fail "size limit: $(cat "$t/err")"

# An empty section or key is a usage error, nothing stored.
status=0
XDG_CONFIG_HOME="$t/e" "$1" prefs set "" "" x 2>"$t/err" || status=$?
[ $status = 2 ] || fail "empty key: status $status"
[ ! -e "$t/e/TOVARRA5/TOVARRA5.prefs" ] || fail "empty key stored"

# A saved game into a folder that does not exist.
head -c 100 /dev/zero >"$t/snap"
if "$1" save pack "$t/snap" "$t/none/x.sav" 2>"$t/err"; then fail "save pack succeeded"; fi
grep -q "cannot write $t/none/x.sav: No such file or directory" "$t/err" ||
  fail "save pack: $(cat "$t/err")"

# An information file over the limit is refused as too large.
truncate -s 17M "$t/huge.vkf"
if "$1" vkf dump "$t/huge.vkf" 2>"$t/err"; then fail "a huge information file loaded"; fi
grep -q "huge.vkf: it is too large (17825792 bytes" "$t/err" || fail "huge: $(cat "$t/err")"

# The game cannot store its settings at shut-down: said on the error stream.
mkdir -p "$t/g/config"
: >"$t/g/config/TOVARRA5"
"$1" game --data "$2" --home "$t/g" --ticks 20 >/dev/null 2>"$t/err" || true
grep -q "TOVARRA5: Unable to store the settings: cannot create the folder .*: Not a directory" \
  "$t/err" || fail "game: $(cat "$t/err")"
# ... and to the player, in the alert of a failed shut-down save.
grep -q "^\[stop\] .*: The settings and profiles could not be stored" "$t/err" ||
  fail "game: no alert: $(cat "$t/err")"

# Room for the file but not its copy: the value is stored, and said so.
mkdir -p "$t/c/TOVARRA5/TOVARRA5.prefs.copy"
XDG_CONFIG_HOME="$t/c" "$1" prefs set Audio Volume 70 2>"$t/err" ||
  fail "prefs set without its copy: $(cat "$t/err")"
grep -q "stored \"Audio:Volume\" in .*TOVARRA5.prefs, but not its copy: cannot rename" "$t/err" ||
  fail "copy: $(cat "$t/err")"
[ "$(XDG_CONFIG_HOME="$t/c" "$1" prefs get Audio Volume 2>/dev/null)" = 70 ] || fail "copy: not stored"

# A fresh install: the latest write's high score survives a cut file, and a
# file cut to nothing gives back the profile with a note naming the copy.
h="$t/f"
XDG_CONFIG_HOME="$h/config" "$1" prefs set X y 1
"$1" scores add --home "$h" --board 1 --name Newest --time 4000 >/dev/null
p="$h/config/TOVARRA5/TOVARRA5.prefs"
head -c $(($(wc -c <"$p") - 5)) "$p" >"$t/cut"
cp "$t/cut" "$p"
"$1" scores print --home "$h" --board 1 >"$t/out" 2>"$t/err"
grep -q '^ 1 Newest ' "$t/out" || fail "cut: the latest score is lost: $(cat "$t/out")"
grep -q "TOVARRA5.prefs.copy (write 2) are used" "$t/err" || fail "cut note: $(cat "$t/err")"

# One bit of the header's newline flipped after a fresh install's one write:
# damaged, not the earlier form that would drop the first key.
XDG_CONFIG_HOME="$t/x" "$1" prefs set A first 1
p="$t/x/TOVARRA5/TOVARRA5.prefs"
printf '\013' | dd of="$p" bs=1 seek=20 conv=notrunc 2>/dev/null
[ "$(XDG_CONFIG_HOME="$t/x" "$1" prefs get A first 2>"$t/err")" = 1 ] ||
  fail "header flip: the first key is lost"
grep -q "is damaged" "$t/err" || fail "header flip: $(cat "$t/err")"

"$1" game --data "$2" --home "$t/a" --account alice --ticks 300 >/dev/null
: >"$t/a/config/TOVARRA5/TOVARRA5.prefs"
"$1" game --data "$2" --home "$t/a" --ticks 60 >/dev/null 2>"$t/err"
grep -q "is damaged; the settings of .*TOVARRA5.prefs.copy" "$t/err" || fail "0 bytes: $(cat "$t/err")"
[ -e "$t/a/config/TOVARRA5/TOVARRA5.prefs.bad" ] || fail "0 bytes: no .bad"
"$1" profile print --home "$t/a" >"$t/out"
grep -qi "alice" "$t/out" || fail "0 bytes: the profile is lost: $(cat "$t/out")"
exit 0
