# Sourced by the network shell tests: starts tests/net/testserver.py on a free
# loopback port for as long as the test runs. Needs W (a scratch folder, gone
# at the end) and SRC (the source folder), LIFETIME (seconds, 120 unless set);
# sets port and the EXIT trap.
mkfifo "$W/in"
python3 "$SRC/tests/net/testserver.py" "$W/srv" --lifetime "${LIFETIME:-120}" < "$W/in" > "$W/port" &
server=$!
exec 3>"$W/in" # the server runs while this stays open
trap 'exec 3>&-; wait $server 2>/dev/null; rm -rf "$W"' EXIT
for i in $(seq 100); do grep -q PORT "$W/port" 2>/dev/null && break; sleep 0.05; done
port=$(sed -n 's/^PORT //p' "$W/port")
[ -n "$port" ] || { echo "FAIL: no server" >&2; exit 1; }
