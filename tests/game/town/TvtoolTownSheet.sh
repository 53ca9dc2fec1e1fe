#!/bin/sh
# Every level's town at its start (career 1-45, endless maps 1-8, bonus
# levels 1-10): each played headless until its intro sign is gone, the
# screens laid out on one contact sheet against the reviewed one.
# $1 tvtool, $2 the data folder, $3 the goldens. TV_UPDATE_GOLDEN=1 writes
# the sheet instead of comparing it.
. "$(dirname "$0")/../../support/script.sh"
set -u
TV=$1 DATA=$2 GOLD=$3/towns.png
levels() {
    for l in $(seq 1 45); do echo "2:$l"; done
    for l in $(seq 1 8); do echo "5:$l:endless"; done
    for l in $(seq 1 10); do echo "7:$l"; done
}
# runs LEVEL...: one "tvtool games" file, each level played until tick 36.
runs() {
    for lv in "$@"; do
        n=$(echo "$lv" | tr ':' '-')
        printf '%s\0' "$t/$n.out" --data "$DATA" --home "$t/h-$n" --play "$lv" --ticks 36 \
            --out "$t/$n" --shot 35 -e "10 sign end"
        printf '\0'
    done
}
# Three processes at a time, each playing its levels in turn.
for k in 1 2 3; do
    runs $(levels | sed -n "$((k * 21 - 20)),$((k * 21))p") > "$t/runs$k"
    "$TV" games "$t/runs$k" > "$t/status$k" 2>&1 &
done
wait
for lv in $(levels); do
    n=$(echo "$lv" | tr ':' '-')
    grep -q '^ticks 36 state 4 PLAY$' "$t/$n.out" ||
        { tail -5 "$t/$n.out" 2>&1 || true; echo "$lv" >> "$t/failed"; }
done
[ ! -s "$t/failed" ] || fail "towns of $(cat "$t/failed")"
"$TV" img sheet "$t/towns.png" $(levels | tr ':' '-' | sed "s|.*|$t/&/tick0035.png|") \
    --columns 8 --scale 4 > /dev/null || fail "sheet"
if [ -n "${TV_UPDATE_GOLDEN:-}" ]; then cp "$t/towns.png" "$GOLD"; fi
cmp -s "$t/towns.png" "$GOLD" || fail "towns.png differs from the reviewed one (see $t/towns.png)"
echo ok
