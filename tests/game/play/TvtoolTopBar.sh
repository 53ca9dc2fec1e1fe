#!/bin/sh
# tvtool game --play: the top bar (the screen's top 40 rows) against goldens
# on a tutorial level, the first timed level (its meter and expert notch),
# the first appeal level, a bonus and an endless level; a goal line with
# hidden goals and one with a met goal; the deadline bar in each of its
# frames and hidden at 0. On each, the title keeps clear of its cream band
# at every scale the window draws the picture: 1:1 in a window, enlarged
# smoothly (each window row a blend of the two picture rows nearest its
# centre) to fill a full screen, from 1x to 3x; some window row between the
# title's letters and each edge of the band is drawn from clean cream rows
# alone.
# $1 tvtool, $2 the data folder, $3 the goldens. TV_UPDATE_GOLDEN=1 writes
# the goldens instead of comparing them.
. "$(dirname "$0")/../../support/script.sh"
. "$(dirname "$0")/../../support/golden.sh"
TV=$1 DATA=$2 GOLD=$3/topbar
command -v convert >/dev/null || { echo "no convert"; exit 77; }
# clear NAME: the title of the shot clear of its band at every scale.
clear() {
    # Each row: C where the band's colour runs through the title's columns
    # (430 to 959), I where the title's ink is on it, - off the band (its
    # colour that of its first row at x 1000, right of every text).
    convert "$t/$1/tick0060.png" txt:- | awk -F'[,: ]+' '
        NR > 1 && match($0, /#[0-9A-Fa-f]+/) { c[$2, $1] = substr($0, RSTART, RLENGTH) }
        END {
            band = c[1, 1000]
            for (y = 0; y < 34; y++) {
                k = c[y, 1000] == band ? "C" : "-"
                for (x = 430; x < 960 && k == "C"; x++)
                    if (c[y, x] != band)
                        k = "I"
                printf "%s", k
            }
            print ""
        }' >"$t/$1.rows"
    rows=$(cat "$t/$1.rows")
    case $rows in
    -*C*I*C-*) ;;
    *) fail "$1: no title on a band ($rows)" ;;
    esac
    # Window row j takes picture rows floor(v) and floor(v) + 1 (v its
    # centre in the picture, (j + 0.5) / s - 0.5); it is clean when both are.
    awk -v rows="$rows" 'BEGIN {
        n = length(rows)
        for (y = 0; y < n; y++)
            k[y] = substr(rows, y + 1, 1)
        for (s = 1; s <= 3.0001; s += 0.01) {
            last = int(n * s)
            for (j = 0; j < last; j++) {
                v = (j + 0.5) / s - 0.5
                a = int(v)
                if (v < 0)
                    a = 0
                b = v > a ? a + 1 : a
                w[j] = k[a] k[b]
            }
            # The window rows with the ink of the title, then from them down to
            # the foot of the band and up to its top: a clean row before an edge.
            lo = -1
            for (j = 0; j < last; j++)
                if (w[j] ~ /I/) {
                    if (lo < 0)
                        lo = j
                    hi = j
                }
            for (dir = -1; dir <= 1; dir += 2) {
                clean = 0
                for (j = dir < 0 ? lo - 1 : hi + 1; j >= 0 && j < last && w[j] !~ /-/; j += dir)
                    if (w[j] == "CC")
                        clean = 1
                if (!clean) {
                    printf "at %.2fx no clean row %s the title\n", s, dir < 0 ? "above" : "below"
                    bad = 1
                }
            }
        }
        exit bad
    }' >"$t/$1.scales" || fail "$1: $(head -n 3 "$t/$1.scales")"
}
# shot NAME PLAY LINES: the top bar after tick 60, the level led in from
# tick 10 and played from about tick 45, the lines run at tick 50.
shot() {
    name=$1 play=$2
    lines=$(printf '%s\n' "$3" | sed '/^$/d; s/^/50 /')
    "$TV" game --data "$DATA" --home "$t/h-$name" --play "$play" --ticks 61 --out "$t/$name" \
        --crop 0,0,1024,40 --shot 60 -e "10 sign end
10 post PLAYCMD_SETSUBSTATE 10
$lines
58 print goals" >"$t/$name.txt" || true
    [ -f "$t/$name/tick0060.png" ] || fail "$name: no picture"
    tv_golden "$t/$name/tick0060.png" "$GOLD/$name.png" || fail "$name differs from its golden"
    clear "$name"
}

shot tutorial 2:1 ""
shot timed 2:4 ""
shot appeal 2:5 ""
shot bonus 7:1 ""
shot endless 5:1:endless ""
# Level 3's second and third goals are hidden: their marks off screen.
shot goalhidden 2:3 ""
grep -q ' goal 1 type 7 unmet hidden ' "$t/goalhidden.txt" || fail "goalhidden: goal 1 not hidden"
# The endless cash goal met: its mark's met picture.
shot goalmet 5:1:endless "earn 1000000"
grep -q ' goal 0 type 1 met ' "$t/goalmet.txt" || fail "goalmet: the cash goal not met"
# The deadline bar by time left: 20 % (frame 4) and none (hidden); the
# frames at 30 % and 9 % are the bar logic's own test.
for p in 20 0; do
    shot "deadline$p" 2:4 "timer $((480000 * p / 100))"
done
echo ok
