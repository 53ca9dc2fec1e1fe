#!/bin/sh
# tvtool game --email-capture against the loopback test server: the dialog
# offered once a run and never again once seen; Escape leaves it posting
# nothing; invalid addresses empty the field and keep it open, Backspace on
# an empty field changes nothing; a long address stops at the field's
# limit; a submitted address reaches the server percent-encoded (the form's
# own characters cannot add fields) and is posted once; the settings keep
# "EmailPosted", "DidEmailDlg" and "Email"; a stored address never posted is
# sent from the title. Without the switch no dialog.
# $1 tvtool, $2 the data folder, $3 the source folder.
set -eu
T="$1" SRC="$3"
W="$(mktemp -d)"
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
LIFETIME=600
. "$SRC/tests/net/StartServer.sh"
mkdir "$W/data"
cp "$2"/* "$W/data/"
sed -e 's|^EMAIL_SERVER=.*|EMAIL_SERVER=net.test|' -e 's|^EMAIL_FILE=.*|EMAIL_FILE=signup/email|' \
    -e 's|^EMAIL_POST_STRING=.*|EMAIL_POST_STRING=email=%s\&list=news|' \
    "$SRC/data/rez/info/game.vkf" >"$W/data/game.vkf"
printf '\n[servers]\nallow=net.test\ncafile=%s\n' "$W/srv/cert.pem" >>"$W/data/game.vkf"
g() { "$T" game --data "$W/data" "--connect-to=127.0.0.1:$port" --trace --sound-log "$@"; }
pref() { XDG_CONFIG_HOME="$W/$1/config" "$T" prefs get Misc "$2" || echo none; }
nreq() { [ -f "$W/srv/requests.log" ] && wc -l <"$W/srv/requests.log" || echo 0; }
pushes() { printf '%s\n' "$1" | grep -c ' state push 10 EMAILCAPTURE$' || true; }

# Off unless switched on.
out=$(g --home "$W/off" --ticks 40 -e "10 key Space")
[ "$(pushes "$out")" = 0 ] || fail "offered while off: $out"

# No thanks (Escape): 42085 with 42102, nothing sent; back at the title the
# dialog is not offered again, nor in the next run.
out=$(g --home "$W/a" --email-capture --ticks 60 -e "10 key Space
20 key Escape
30 post GAMECMD_TITLE2")
[ "$(pushes "$out")" = 1 ] || fail "not offered once: $out"
printf '%s\n' "$out" | grep -qx '2[0-9] command 42085 42102' || fail "no thanks: $out"
[ "$(pref a DidEmailDlg)" = 1 ] && [ "$(pref a EmailPosted)" = 0 ] || fail "a: settings"
[ "$(pref a Email)" = "" ] || fail "a: address $(pref a Email)"
out=$(g --home "$W/a" --email-capture --ticks 40 -e "10 key Space")
[ "$(pushes "$out")" = 0 ] || fail "offered again: $out"
[ "$(nreq)" = 0 ] || fail "sent after no thanks"

# Backspace on the empty field: no tick. Each invalid address (five
# characters; a blank; a comma) keeps the box open with an empty field and
# the pop-up sound; the good one typed after them is stored alone, without
# the cursor.
out=$(g --home "$W/b" --email-capture --ticks 90 -e "10 key Space
15 key Delete
20 type a@b.c
22 key Return
30 type a b@x.test
32 key Return
40 type a,b@x.test
42 key Return
50 type ok@x.test
52 key Return
60 netwait 30000")
! printf '%s\n' "$out" | grep -q '^15 @[0-9]* sound start GAME_TICK' || fail "backspace: $out"
for k in 23 33 43; do
    printf '%s\n' "$out" | grep -q "^$k @[0-9]* sound start GAME_DIALOGPOPUP" || fail "refused $k: $out"
done
[ "$(printf '%s\n' "$out" | grep -c ' state pop 10 EMAILCAPTURE$')" = 1 ] || fail "closed early: $out"
printf '%s\n' "$out" | grep -qx '53 state pop 10 EMAILCAPTURE' || fail "not closed: $out"
[ "$(pref b Email)" = ok@x.test ] || fail "b: address $(pref b Email)"
[ "$(nreq)" = 1 ] || fail "b: requests $(nreq)"
printf 'email=ok@x.test&list=news\0' | cmp - "$W/srv/req-1.body" || fail "plain address changed"

# A long address stops at 78 characters (79 while the cursor blinks off).
long=x@y.test$(printf '%090d' 0)
g --home "$W/c" --email-capture --ticks 40 -e "10 key Space
20 type $long
30 key Return" >/dev/null
n=$(pref c Email | tr -d '\n' | wc -c)
[ "$n" = 78 ] || [ "$n" = 79 ] || fail "long address: $n characters"

# The form's own characters go percent-encoded; posted once, remembered.
g --home "$W/d" --email-capture --ticks 60 -e "10 key Space
20 type a&b=c+d%@x.test
30 key Return
40 netwait 30000" >/dev/null
body=$(tr -d '\0' <"$W/srv/req-$(nreq).body")
[ "$body" = 'email=a%26b%3Dc%2Bd%25@x.test&list=news' ] || fail "body: $body"
grep -q "^$(nreq) POST /signup/email net.test " "$W/srv/requests.log" || fail "request line"
[ "$(pref d Email)" = 'a&b=c+d%@x.test' ] && [ "$(pref d EmailPosted)" = 1 ] &&
    [ "$(pref d DidEmailDlg)" = 1 ] || fail "d: settings"
before=$(nreq)
out=$(g --home "$W/d" --email-capture --ticks 40 -e "10 key Space
30 netwait 30000")
[ "$(pushes "$out")" = 0 ] && [ "$(nreq)" = "$before" ] || fail "posted again: $out"

# A stored address whose post never went out: the title sends it, as the
# dialog's Submit does (42085 with 42103), once.
XDG_CONFIG_HOME="$W/e/config" "$T" prefs set Misc Email e@x.test >/dev/null
XDG_CONFIG_HOME="$W/e/config" "$T" prefs set Misc DidEmailDlg 1 >/dev/null
out=$(g --home "$W/e" --email-capture --ticks 40 -e "10 key Space
30 netwait 30000")
printf '%s\n' "$out" | grep -q ' command 42085 42103$' || fail "stored address: $out"
[ "$(nreq)" = $((before + 1)) ] || fail "stored address: requests $(nreq)"
[ "$(tr -d '\0' <"$W/srv/req-$(nreq).body")" = 'email=e@x.test&list=news' ] || fail "e: body"
[ "$(pref e EmailPosted)" = 1 ] && [ "$(pushes "$out")" = 0 ] || fail "e: $out"
exit 0
