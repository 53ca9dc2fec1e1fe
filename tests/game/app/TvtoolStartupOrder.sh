#!/bin/sh
# The start-up decodes pictures ahead on worker threads: its log, line by line,
# and the loading screen's item count are those of the start-up on the main
# thread alone (TV_WORKER_THREADS=0), with every picture present, with one
# picture empty and with one damaged (it fails when decoded). The main
# thread's loading steps and counts are the golden startup_order.txt
# (TV_UPDATE_GOLDEN=1 writes it again).
# $1 tvtool, $2 the data folder, $3 the goldens' folder.
. "$(dirname "$0")/../../support/script.sh"
T="$1"
data=$(cd "$2" && pwd)
pic=GAME/IMAGES/BAR/MENUS/MONEY/01.PNG

# The two broken pictures come in an overlay beside the main archive.
mkdir -p "$t/empty/${pic%/*}" "$t/damaged/${pic%/*}"
: > "$t/empty/$pic"
"$T" rez cat --data "$data" "$pic" | head -c 300 > "$t/damaged/$pic"
for v in full empty damaged; do
  mkdir "$t/$v.data"
  ln -s "$data/TOVARRA5.rez" "$t/$v.data/TOVARRA5.rez"
  cp "$data/startup.vkf" "$t/$v.data/"
  [ "$v" = full ] || "$T" rez pack "$t/$v" "$t/$v.data/extra.rez"
  for n in 0 4; do
    TV_WORKER_THREADS=$n "$T" game --data "$t/$v.data" --home "$t/h$v$n" --ticks 1 \
      --out "$t/o$v$n" --load-count > "$t/$v$n.out"
    sed 's/0x[0-9a-fA-F]*/0x/g' "$t/o$v$n/TOVARRA5.log" > "$t/$v$n.log"
  done
  cmp "$t/${v}0.log" "$t/${v}4.log"
  cmp "$t/${v}0.out" "$t/${v}4.out"
done

# The broken pictures change nothing in the log but the overlay's line and
# the one line that names the skipped item, and each is one item fewer.
for v in empty damaged; do
  [ "$(grep -c 'Damaged archive item skipped: ' "$t/${v}0.log")" = 1 ] || exit 1
  grep -v 'Damaged archive item skipped: ' "$t/${v}0.log" |
    sed 's/^Added EXTRA rez file$/EXTRA rez file not found/' | cmp - "$t/full0.log"
done
{
  for v in full empty damaged; do echo "$v $(head -n1 "$t/${v}0.out")"; done
  sed -n '/^Initializing KEL with/,/^CGameMgr::Init() - Exit$/p' "$t/full0.log"
} > "$t/order.txt"
if [ -n "$TV_UPDATE_GOLDEN" ]; then
  cp "$t/order.txt" "$3/startup_order.txt"
fi
cmp "$t/order.txt" "$3/startup_order.txt"
