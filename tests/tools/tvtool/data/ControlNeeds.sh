#!/bin/sh
# The buttons' needs read from the game's sources: each button picture a
# source names once, sorted, the globe's unused level rows and whatever is no
# button picture left out; written again only when it changes.
# ControlNeeds.sh CMAKE SCRIPT FIXTURE_SOURCE_DIR
. "$(dirname "$0")/../../../support/script.sh"
"$1" -DSRC="$3" -DOUT="$t/needs.inc" -P "$2"
[ "$(cat "$t/needs.inc")" = '    {"image", "FRONT_BUTTONS_CANCEL", 1, 1},
    {"image", "FRONT_BUTTONS_OK", 1, 1},' ] || fail "rows: $(cat "$t/needs.inc")"
touch -d '2000-01-01' "$t/needs.inc"
"$1" -DSRC="$3" -DOUT="$t/needs.inc" -P "$2"
[ "$(stat -c %Y "$t/needs.inc")" = "$(date -d '2000-01-01' +%s)" ] || fail "written again unchanged"
