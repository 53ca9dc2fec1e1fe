#!/bin/sh
# tvtool game --layout: the description of every building, shop, park and
# service model in its menu (and a shop wanting help), each built on a plot
# of level 4 and selected, shot with the layout check on. A description
# stands beside the navy button panel and above the money meter of a bank or
# shop: the check must find nothing on the plate (no text past the panel's
# edge, under the meter, past the plate or ending on a lone word); the
# findings every screen has are screens/allowed.txt's "*" entries.
# $1 tvtool, $2 the data folder, $3 the goldens.
. "$(dirname "$0")/../../support/script.sh"
TV=$1 DATA=$2 GOLD=$3
# The models by menu: building 15, park 27, shop 28, service 29.
models="7:15 8:15 9:15 11:15 13:15 14:15 15:15 16:15 17:15 19:15 20:15 21:15 22:15 40:15
23:27 24:27 25:27 26:27 33:27 34:27 35:27 36:27 27:28 28:28 29:28 30:28
10:29 12:29 18:29 31:29 32:29 41:29 44:29 27/13:28"
# Each model in turn on plot 6: built, the plot let go (a click on the
# grass) and selected again, its menu printed and shot.
script="10 sign end
10 post PLAYCMD_SETSUBSTATE 10"
shots="" tick=20
for m in $models; do
    model=${m%%:*} state=
    case $model in */*) state=${model#*/} model=${model%/*} ;; esac
    script="$script
$tick build 6 $model 1${state:+
$tick state 6 $state}
$((tick + 2)) ldown 470 130
$((tick + 3)) lup 470 130
$((tick + 5)) ldown 610 350
$((tick + 6)) lup 610 350
$((tick + 11)) print bar"
    shots="$shots --shot $((tick + 12))"
    tick=$((tick + 15))
done
# shellcheck disable=SC2086
"$TV" game --data "$DATA" --home "$t/h" --play 2:4 --ticks "$tick" --out "$t/shots" --layout \
    $shots -e "$script" >"$t/out.txt" 2>&1 || fail "tvtool game: $(tail -3 "$t/out.txt")"
tick=20
for m in $models; do
    menu=${m#*:}
    grep -q "^$((tick + 11)) @[0-9]* bar theme 1 menu $menu " "$t/out.txt" ||
        fail "model ${m%%:*}: menu $menu not shown at tick $((tick + 11))"
    tick=$((tick + 15))
done
grep '^\* | ' "$GOLD/screens/allowed.txt" | sed 's/^\* | //; s/ | placed by: .*$//' >"$t/allowed"
grep 'layout ' "$t/out.txt" | sed 's/^tick[0-9]*\.png layout //' | grep -vxF -f "$t/allowed" \
    >"$t/found" || true
[ ! -s "$t/found" ] || fail "layout findings on the plates:
$(grep 'layout ' "$t/out.txt" | grep -F -f "$t/found")"
echo ok
