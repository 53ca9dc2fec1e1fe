#!/bin/sh
# tvtool game with the boxes around web links, against the loopback test
# server: the check box shown at least 750 ms before a reachable link opens;
# a refused one brings the prompt, whose ticked box stores AlwaysConnected so
# later links open without a box, also after a restart; the records-server
# notice and the more-games box pushed by 42024; the four boxes against the
# goldens. $1 tvtool, $2 the data folder, $3 the goldens, $4 the source folder.
set -eu
. "$(dirname "$0")/../../support/golden.sh"
T="$1" GOLD="$3"
W="$(mktemp -d)"
fail() { echo "FAIL: $*" >&2; exit 1; }
SRC="$4"
LIFETIME=600
. "$SRC/tests/net/StartServer.sh"
closed=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')

# The sample data with a more-games link on the test server's names.
mkdir "$W/data"
cp "$2"/* "$W/data/"
sed 's|^MORE_GAMES_URL=.*|MORE_GAMES_URL=https://www.net.test/ok|' "$4/data/rez/info/game.vkf" \
  > "$W/data/game.vkf"
printf '\n[servers]\nallow=net.test\ncafile=%s\n' "$W/srv/cert.pem" >> "$W/data/game.vkf"
g() { "$T" game --data "$W/data" "$@"; }

# A reachable link: the box for at least 750 ms (30 ticks), then the link.
out=$(g --home "$W/a" --connect-to "127.0.0.1:$port" --ticks 120 --out "$W/a/o" --shot 25 \
  -e "20 post GAMECMD_MOREGAMES
23 netwait 30000")
tv_golden "$W/a/o/tick0025.png" "$GOLD/netbox_check.png" || fail "check box picture"
tick=$(printf '%s\n' "$out" | sed -n 's|^\([0-9]*\) opened url:https://www.net.test/ok$|\1|p')
[ -n "$tick" ] && [ "$tick" -ge 50 ] && [ "$tick" -le 60 ] || fail "reachable: $out"
grep -q ' /ok ' "$W/srv/requests.log" || fail "no check request"

# Refused: the prompt; its box ticked and Yes opens the link and keeps the
# setting, so the next run opens at once.
out=$(g --home "$W/b" --connect-to "127.0.0.1:$closed" --ticks 200 --out "$W/b/o" --shot 89 \
  -e "20 post GAMECMD_MOREGAMES
23 netwait 30000
91 click MSGBOX_CHECKON
100 key Return")
tv_golden "$W/b/o/tick0089.png" "$GOLD/netbox_nonet.png" || fail "prompt picture"
printf '%s\n' "$out" | grep -q '^10[0-9] opened url:https://www.net.test/ok$' || fail "yes: $out"
grep -rqx 'Net:AlwaysConnected=1' "$W/b/config" || fail "AlwaysConnected not stored"
out=$(g --home "$W/b" --connect-to "127.0.0.1:$closed" --ticks 40 -e "20 post GAMECMD_MOREGAMES")
printf '%s\n' "$out" | grep -q '^2[0-9] opened url:https://www.net.test/ok$' || fail "restart: $out"

# Refused and No: nothing opens; the next link is checked again, and only
# its prompt's Yes opens it.
out=$(g --home "$W/c" --connect-to "127.0.0.1:$closed" --ticks 200 -e "20 post GAMECMD_MOREGAMES
23 netwait 30000
90 key Escape
120 post GAMECMD_MOREGAMES
123 netwait 30000
190 key Return")
[ "$(printf '%s\n' "$out" | grep -c opened)" = 1 ] || fail "no: $out"
printf '%s\n' "$out" | grep -q '^19[0-9] opened url:https://www.net.test/ok$' || fail "again: $out"
grep -rq 'AlwaysConnected=1' "$W/c/config" 2>/dev/null && fail "No stored AlwaysConnected"

# The records-server notice and the more-games box, pushed by 42024.
g --home "$W/d" --ticks 40 --out "$W/d/o" --shot 25 -e "20 post GAMECMD_PUSHSTATE 19
30 key Return" > /dev/null
tv_golden "$W/d/o/tick0025.png" "$GOLD/netbox_nocomm.png" || fail "notice picture"
out=$(g --home "$W/e" --connect-to "127.0.0.1:$port" --ticks 150 --out "$W/e/o" --shot 25 \
  -e "20 post GAMECMD_PUSHSTATE 54
30 move 513 399
31 click GAMECMD_MOREGAMES
36 netwait 30000")
tv_golden "$W/e/o/tick0025.png" "$GOLD/netbox_moregames.png" || fail "more-games picture"
# Its more-games button checks and opens the link, then the game closes.
printf '%s\n' "$out" | grep -q 'opened url:https://www.net.test/ok$' || fail "more games: $out"
printf '%s\n' "$out" | tail -n 1 | grep -q '^ticks [0-9]* ' || fail "ended: $out"
[ "$(printf '%s\n' "$out" | tail -n 1 | cut -d' ' -f2)" -lt 150 ] || fail "did not close: $out"
exit 0
