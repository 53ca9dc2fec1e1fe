#!/bin/sh
# Two copies of the game on one settings folder, a case each: copy B changes
# the settings and quits while copy A, started before B's write, waits; then A
# goes on and writes. Neither copy's profile, win or setting is lost, and a
# profile past the fifth is refused where it is made.
# $1 tvtool, $2 the data folder.
set -e
t=$(mktemp -d)
a=
trap '[ -n "$a" ] && kill -KILL "$a" 2>/dev/null; rm -rf "$t"' EXIT
TV=$1 DATA=$2
fail() {
  echo "FAIL ($case): $*"
  cat "$h/a.out" "$h/b.out" 2>/dev/null
  exit 1
}
game() { "$TV" game --data "$DATA" --home "$h" "$@"; }
status() { # the stored status of career level $1 of the first profile
  XDG_CONFIG_HOME="$h/config" "$TV" prefs get User0 AllLevelStatus_Track2 | cut -c$(($1 + 1))
}
# Each case: a home, A's ticks and script (waiting at its tick 20 for B to have
# quit), B's ticks and script (waiting until A has started, from its shot).
run() {
  case=$1 h="$t/$1"
  mkdir "$h"
  game --ticks 60 --account alice >/dev/null
  [ -z "$SETUP" ] || game --ticks 60 -e "$SETUP" >/dev/null
  game --ticks "$2" $AOPT --trace --shot 2 --out "$h" -e "20 waitfile $h/b.done 20000
$3" >"$h/a.out" 2>&1 &
  a=$!
  game --ticks "$4" $BOPT -e "1 waitfile $h/tick0002.png 20000
$5" >"$h/b.out" 2>&1
  : >"$h/b.done"
  wait "$a" || fail "copy A: status $?"
  a=
  "$TV" profile print --home "$h" >"$h/print"
}
profile() { grep -qx "$1" "$h/print" || fail "no '$1' in: $(cat "$h/print")"; }

# B makes "Bo"; A wins level 4.
SETUP= AOPT="--play 2:4" BOPT=
run new-profile-and-win 80 "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
40 post PLAYCMD_PASS" 120 "10 post GAMECMD_PUSHSTATE 29
15 type Bo
16 key Return
100 key Escape"
profile '\[Misc\] NumUsers = 2'
profile '\[User1\] Name = Bo'
[ "$(status 4)" -ge 2 ] || fail "A's win is lost: level 4 status $(status 4)"

# Both on one profile: B wins level 4; A, on level 6, wins after.
AOPT="--play 2:6" BOPT="--play 2:4"
run both-win 80 "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
40 post PLAYCMD_PASS" 60 "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
30 post PLAYCMD_PASS"
[ "$(status 4)" -ge 2 ] || fail "B's win is lost: level 4 status $(status 4)"
[ "$(status 6)" -ge 2 ] || fail "A's win is lost: level 6 status $(status 6)"

# Four profiles: B makes the fifth, then A makes one: A's is refused with the
# list-full notice, and the current profile stays the one A had.
SETUP="10 post GAMECMD_PUSHSTATE 29
15 type P2
16 key Return
25 post GAMECMD_PUSHSTATE 29
30 type P3
31 key Return
40 post GAMECMD_PUSHSTATE 29
45 type P4
46 key Return" AOPT= BOPT=
run profile-past-five 80 "10 key Space
25 post GAMECMD_PUSHSTATE 29
30 type Ax
31 key Return" 60 "10 post GAMECMD_PUSHSTATE 29
15 type Bx
16 key Return"
profile '\[Misc\] NumUsers = 5'
profile '\[User4\] Name = Bx'
profile 'current 3 P4'
grep -q "^[0-9]* command 44069 44078\$" "$h/a.out" || fail "A's new profile is not refused"
grep -q "^[0-9]* state push [0-9]* MESSAGEBOX" "$h/a.out" || fail "A does not say why"
! grep -q "Ax" "$h/print" || fail "Ax is stored"

# B sets the music volume to 29 in the options; A then makes a profile.
SETUP=
run one-changes-a-setting 60 "30 post GAMECMD_PUSHSTATE 29
35 type Al
36 key Return" 80 "10 key Space
30 post GAMECMD_OPTIONS
34 grab OPTIONSCMD_MUSICPRESS
36 slide OPTIONSCMD_MUSICPRESS 29
38 drop OPTIONSCMD_MUSICPRESS 29
45 key Return"
v=$(XDG_CONFIG_HOME="$h/config" "$TV" prefs get Audio MusicVolume)
[ "$v" = 29 ] || fail "B's music volume is put back: $v"
profile '\[User1\] Name = Al'
exit 0
