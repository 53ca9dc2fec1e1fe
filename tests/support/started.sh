# Sourced by scripts that start the game themselves:
# wait_started LOG PID WHAT waits up to 2 minutes for the start-up to end in
# the game's LOG, and calls the caller's fail with WHAT if it never does or
# if the game PID ends first.
wait_started() {
  _i=0
  until grep -q '^CGameMgr::Init() - Exit' "$1" 2>/dev/null; do
    _i=$((_i + 1))
    kill -0 "$2" 2>/dev/null || fail "$3: the game ended in its start-up"
    [ $_i -lt 1200 ] || fail "$3: the start-up never ended"
    sleep 0.1
  done
}
