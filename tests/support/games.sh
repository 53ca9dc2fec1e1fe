# Scripts whose runs one "tvtool games" process plays, sourced by them after
# setting t (the work folder): . "$(dirname "$0")/../../support/games.sh"
#
# The script's body runs twice: first gathering its runs (pass=gather:
# nothing checked, fail returns), which one "tvtool games" process then
# plays in turn, then over their outputs with every check (pass=check).
# tv_gather OUT ARGS...: a run of tvtool game with ARGS, its output to OUT.
# tv_games TVTOOL BODY: the two passes of the function BODY.
pass=gather
: >"$t/runs"
fail() {
    [ "$pass" = gather ] && return 0
    echo "FAIL: $*"
    [ -n "$TV_SOFT" ] || exit 1
}
tv_gather() {
    printf '%s\0' "$@" >>"$t/runs"
    printf '\0' >>"$t/runs"
}
tv_games() {
    "$2" >/dev/null 2>&1 || true
    "$1" games "$t/runs" >"$t/runs.txt" 2>&1 || true
    pass=check
    "$2"
}
