#!/bin/sh
# tvtool game with tell-a-friend against the loopback test server: the form
# filled by typing and Tab (golden with the fourth friend's field focused),
# Enter; the check through the private queue and the send to the host it names
# reach the server, both bodies byte for byte; the progress box (golden); the
# title's outcome for a good count, a count of 0, bad values, a host that is
# not a plain admitted name, and Cancel while checking. $1 tvtool, $2 the data
# folder, $3 the goldens, $4 the source folder. TV_UPDATE_GOLDEN=1 writes the
# pictures instead.
set -eu
. "$(dirname "$0")/../../support/golden.sh"
T="$1" GOLD="$3" SRC="$4"
W="$(mktemp -d)"
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
same() { tv_golden "$1" "$GOLD/$2" || fail "$2 differs"; }
LIFETIME=900
. "$SRC/tests/net/StartServer.sh"
mkdir "$W/data"
cp "$2"/* "$W/data/"
cp "$SRC/data/rez/info/game.vkf" "$W/data/game.vkf"
printf '\n[BUILD]\nTELL_FRIEND_BUTTON=true\n[servers]\nallow=net.test\ncafile=%s\ntellfriend=net.test\n' \
    "$W/srv/cert.pem" >> "$W/data/game.vkf"
g() { "$T" game --data "$W/data" "--connect-to=127.0.0.1:$port" "$@"; }
nreq() { [ -f "$W/srv/requests.log" ] && wc -l < "$W/srv/requests.log" || echo 0; }
# The form from 42024 43: a name, the own address, Tab to the fourth friend.
form="10 key Space
20 post GAMECMD_PUSHSTATE 43
25 type Al
26 key Tab
27 type al@example.test
28 key Tab
29 key Tab
30 key Tab
31 key Tab
32 type bo&x@example.test
40 key Return"
# The check on the queue's worker, then real time for the polled send.
wait_net="48 netwait 30000
50 sleep 300
52 sleep 300
54 sleep 300
56 sleep 300
58 sleep 300
60 sleep 300
65 sleep 1000
75 print tellfriend"

# Sent: the title says nothing more; one mail.
out=$(g --home "$W/a" --ticks 90 --trace --out "$W/a/o" --shot 36 --shot 46 -e "$form
$wait_net")
same "$W/a/o/tick0036.png" tellfriend_form.png
same "$W/a/o/tick0046.png" tellfriend_working.png
printf '%s\n' "$out" | grep -qx '4[0-9] state push 44 WORKINGTELLAFRIEND' || fail "no box: $out"
printf '%s\n' "$out" | grep -q '^[0-9]* command 45175 0$' || fail "not sent: $out"
printf '%s\n' "$out" | grep -q '^75 @[0-9]* tellfriend sent 1 canceled 0$' || fail "count: $out"
[ "$(nreq)" = 2 ] || fail "requests: $(cat "$W/srv/requests.log")"
grep -q '^1 POST /VekTellAFriendServer/VekTellAFriendServer try1\.srv[0-9]*\.net\.test ' \
    "$W/srv/requests.log" || fail "check host"
grep -q '^2 POST /VekTellAFriendServer/VekTellAFriendServer www\.net\.test ' \
    "$W/srv/requests.log" || fail "send host"
# The send body, then the check body (scrambled behind "data=") from the same
# version, install and language values.
send=$(cat "$W/srv/req-2.body")
tail=${send#*&version=}
want='action=tellfriend&game=tvr5&name=Al&fromemail=al@example.test&toemail4=bo\046x@example.test'
[ "$send" = "$want&version=$tail" ] || fail "send body: $send"
sed 's/^.*&data=//' "$W/srv/req-1.body" | "$T" scramble dec > "$W/check" || fail "check: not scrambled"
[ "$(cat "$W/check")" = "action=check&version=$tail" ] || fail "check body: $(cat "$W/check") / $tail"

# A count of 0: the communication error.
printf 'retval=ok&mailsent=0' > "$W/srv/tellfriend.reply"
out=$(g --home "$W/b" --ticks 90 --trace -e "$form
$wait_net")
printf '%s\n' "$out" | grep -q '^[0-9]* command 45177 0$' || fail "no error: $out"
printf '%s\n' "$out" | grep -q 'tellfriend sent 0 canceled 0$' || fail "count 0: $out"
rm "$W/srv/tellfriend.reply"

# A host with trailing bytes, and one the policy does not admit: no send.
for h in 'www.net.test/x' 'elsewhere.invalid'; do
    printf 'retval=ok&check=ok&sendurl=%s' "$h" > "$W/srv/tellfriend.check"
    before=$(nreq)
    out=$(g --home "$W/c" --ticks 90 --trace -e "$form
$wait_net")
    printf '%s\n' "$out" | grep -q '^[0-9]* command 45177 0$' || fail "host $h: $out"
    [ "$(nreq)" = $((before + 1)) ] || fail "host $h: sent $(nreq)"
done
rm "$W/srv/tellfriend.check"

# Bad values: no friend address; nothing is sent.
before=$(nreq)
out=$(g --home "$W/d" --ticks 60 --trace -e "10 key Space
20 post GAMECMD_PUSHSTATE 43
25 type Al
40 key Return")
printf '%s\n' "$out" | grep -q '^[0-9]* command 45176 0$' || fail "bad values: $out"
[ "$(nreq)" = "$before" ] || fail "sent bad values"

# Cancel while checking: the box closes, nothing is reported.
out=$(g --home "$W/e" --ticks 90 --trace -e "$form
46 move 512 477
47 click MSGBOX_CANCEL
$wait_net")
printf '%s\n' "$out" | grep -q '^4[0-9] state pop 44 WORKINGTELLAFRIEND$' || fail "no cancel: $out"
printf '%s\n' "$out" | grep -q 'tellfriend sent 0 canceled 1$' || fail "cancel flag: $out"
printf '%s\n' "$out" | grep -q 'command 4517[57]' && fail "reported: $out"
exit 0
