#!/bin/sh
# tvtool net post, queue and get against the loopback test server:
# TvtoolNet.sh TVTOOL SOURCE_DIR. The bodies the server records match what was
# sent byte for byte.
set -eu
T="$1"
W="$(mktemp -d)"
fail() { echo "FAIL: $*" >&2; exit 1; }
SRC="$2"
# Room for a slow machine: the server outlives every command below.
LIFETIME=300
. "$SRC/tests/net/StartServer.sh"
to="--connect-to=127.0.0.1:$port"
printf '[servers]\nallow=net.test\ncafile=%s\n' "$W/srv/cert.pem" > "$W/net.vkf"
printf '[servers]\nallow=net.test\n' > "$W/untrusted.vkf"
cfg="--config=$W/net.vkf"
req() { sed -n "$1p" "$W/srv/requests.log"; }

# post, polled: each state change, the byte count, the reply.
out=$("$T" net post "$cfg" "$to" try1.srv2.net.test echo 'a=1&b=%41 x')
printf '%s\n' "$out" | grep -qx 'state 0x30002 starting post' || fail "post states: $out"
printf '%s\n' "$out" | grep -qx 'state 0x1 completed' || fail "post completed: $out"
printf '%s\n' "$out" | grep -qx 'bytes 11' || fail "post bytes: $out"
printf '%s\n' "$out" | grep -qx 'reply: a=1&b=%41 x' || fail "post reply: $out"
printf 'a=1&b=%%41 x' | cmp - "$W/srv/req-1.body" || fail "post body"
[ "$(req 1)" = "1 POST /echo try1.srv2.net.test 11" ] || fail "post request: $(req 1)"
# The reply cut to the buffer; blocking and own-task modes.
out=$("$T" net post --mode 1 --size 4 "$cfg" "$to" net.test ok abc)
printf '%s\n' "$out" | grep -qx 'reply: ret' || fail "cut reply: $out"
"$T" net post --mode 3 "$cfg" "$to" net.test ok abc | grep -qx 'reply: retval=ok&length=3' || fail "mode 3"
# An untrusted certificate and http to an unlisted host end at once.
out=$("$T" net post "--config=$W/untrusted.vkf" "$to" net.test ok abc 2>/dev/null) && fail "untrusted"
printf '%s\n' "$out" | grep -qx 'state 0x20005 error no internet' || fail "untrusted state: $out"
out=$("$T" net post "$cfg" "$to" http://net.test ok abc 2>/dev/null) && fail "plain http"
printf '%s\n' "$out" | grep -qx 'state 0x20005 error no internet' || fail "plain http state: $out"
n=$(wc -l < "$W/srv/requests.log")

# queue: a fixed host, the text sent with its terminating zero.
out=$("$T" net queue --flags 7 "$cfg" "$to" host.net.test ok 'x=1')
printf '%s\n' "$out" | grep -qx 'try host.net.test' || fail "queue try: $out"
printf '%s\n' "$out" | grep -qx 'reply accepted host=host.net.test bytes=18' || fail "queue judged: $out"
printf '%s\n' "$out" | grep -qx 'state 2' || fail "queue state: $out"
printf '%s\n' "$out" | grep -qx 'reply: retval=ok&length=4' || fail "queue reply: $out"
printf 'x=1\0' | cmp - "$W/srv/req-$((n + 1)).body" || fail "queue body"
# Rotating hosts: every try rejected.
out=$("$T" net queue --tries 2 "$cfg" "$to" net.test status/500 'x=1' 2>/dev/null) && fail "rejected"
[ "$(printf '%s\n' "$out" | grep -c '^reply rejected host=try[12][.]srv[0-9]*[.]net[.]test bytes=10$')" = 2 ] \
  || fail "queue rejections: $out"
printf '%s\n' "$out" | grep -qx 'state 4' || fail "queue state 4: $out"

# get
[ "$("$T" net get "$cfg" "$to" https://www.net.test/ok)" = reachable ] || fail "get ok"
[ "$("$T" net get "$cfg" "$to" https://www.net.test/status/404)" = "not reachable" ] || fail "get 404"
closed=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
[ "$("$T" net get "$cfg" --connect-to=127.0.0.1:$closed https://www.net.test/ok)" = "not reachable" ] \
  || fail "get refused"
# A time-out is kept: a link that answers late is not waited for.
start=$(date +%s)
out=$("$T" net get --timeout 1 "$cfg" "$to" https://www.net.test/slow/20) && fail "get slow"
[ "$out" = "not reachable: no answer within 1 s" ] || fail "get slow: $out"
[ $(($(date +%s) - start)) -lt 10 ] || fail "get slow took $(($(date +%s) - start)) s"
# net sync: the older score client and its helpers.
printf 'retval=ok&name[1]=Ann&rank[1]=4' > "$W/srv/board"
out=$("$T" net sync "$cfg" "$to" --file file/board --game g --version 2 get hood 1 5)
printf '%s\n' "$out" | grep -qx 'item name\[1\] = Ann' || fail "sync get items: $out"
printf '%s\n' "$out" | grep -qx 'result true' || fail "sync get: $out"
out=$("$T" net sync "$cfg" "$to" --file file/board --rank-index 1 post hood '1:score=5' '1:name=a&b')
printf '%s\n' "$out" | grep -qx 'rank 4' || fail "sync post rank: $out"
printf '%s\n' "$out" | grep -qx 'waiting 0' || fail "sync post output: $out"
"$T" net sync "$cfg" "$to" --file status/404 get hood 1 5 >/dev/null 2>&1 && fail "sync get 404"
out=$("$T" net sync "$cfg" "$to" --size 4 call form https://net.test/echo 'x=12345')
printf '%s\n' "$out" | grep -qx 'reply x=1' || fail "sync call form: $out"
"$T" net sync "$cfg" "$to" call ok https://net.test/ok 'a=1' | grep -qx 'result true' || fail "sync call ok"
"$T" net sync "$cfg" "$to" call redundant srv4.net.test/ok 'a=1' | grep -qx 'result true' || fail "redundant"
[ "$("$T" net sync call decode 'a\075\200')" = "text a=\200
result true" ] || fail "sync decode"

# net lobby: messages echoed by the lobby; with --socket the switch to the TCP
# route, which echoes the hello and each message in split packets.
n=$(wc -l < "$W/srv/requests.log")
out=$("$T" net lobby "$cfg" "$to" net.test lobby --player 7 --send 0x2001:616200 --send 5: --count 2 --time 60000)
printf '%s\n' "$out" | grep -qx 'message type 0x2001 values 0 0 data 616200' || fail "lobby echo: $out"
printf '%s\n' "$out" | grep -qx 'message type 0x0005 values 0 0 data ' || fail "lobby empty: $out"
printf '%s\n' "$out" | grep -qx 'connection state 3' || fail "lobby state: $out"
head -c 36 "$W/srv/req-$((n + 1)).body" | grep -qx 'action=message&game=0&player=7&data=' \
  || fail "lobby request: $(cat "$W/srv/req-$((n + 1)).body")"
out=$("$T" net lobby "$cfg" "$to" net.test lobby/join --player 7 --send 0x2002:7a --socket --count 4 --time 60000)
printf '%s\n' "$out" | grep -q '^game server 127[.]0[.]0[.]1:[0-9]*$' || fail "lobby join: $out"
printf '%s\n' "$out" | grep -qx 'socket mode' || fail "lobby socket: $out"
printf '%s\n' "$out" | grep -qx 'message type 0x200f values 7 0 data 88776655443322110700000000000000' \
  || fail "lobby hello: $out"
[ "$(printf '%s\n' "$out" | grep -c '^message type 0x2002 values 0 0 data 7a$')" = 2 ] || fail "lobby socket echo: $out"
grep -qx 'hello 7 1234605616436508552 7' "$W/srv/tcp.log" || fail "tcp hello: $(cat "$W/srv/tcp.log")"
out=$("$T" net lobby "$cfg" "$to" net.test lobby/join --send 0x7fff: --socket --count 9 2>/dev/null) \
  && fail "oversized packet"
printf '%s\n' "$out" | grep -qx 'connection state 5' || fail "lobby oversized: $out"

# net update: one query through the queue; the body carries the configured password.
printf 'retval=ok&id[1]=100&action[1]=show&data[1]=a\\075b&id[2]=150&action[2]=x' > "$W/srv/update.reply"
printf '[servers]\nallow=net.test\ncafile=%s\nupdate=net.test\nupdatepassword=pw9\n' "$W/srv/cert.pem" > "$W/upd.vkf"
n=$(wc -l < "$W/srv/requests.log")
out=$("$T" net update --limit 5 --process "--config=$W/upd.vkf" "$to")
printf '%s\n' "$out" | grep -qx 'update 100 show a=b' || fail "update items: $out"
printf '%s\n' "$out" | grep -qx 'status 1' || fail "update status: $out"
printf '%s\n' "$out" | grep -qx 'processed 2' || fail "update processed: $out"
printf '%s\n' "$out" | grep -qx 'next start 150' || fail "update next start: $out"
req $((n + 1)) | grep -q ' POST /VekMarrowbyServlet/VekMarrowbyServlet ' || fail "update path: $(req $((n + 1)))"
sed 's/^.*&data=//' "$W/srv/req-$((n + 1)).body" | tr -d '\0' | "$T" scramble dec > "$W/query" || true
grep -aq '&start=99&password=pw9&' "$W/query" || fail "update password: $(cat "$W/query")"
exit 0
