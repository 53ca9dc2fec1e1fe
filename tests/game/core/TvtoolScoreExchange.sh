#!/bin/sh
# The leaderboard exchange against the loopback test server. tvtool net scores
# put posts a local table: the recorded bodies are the items, the header and
# the scrambled form byte for byte; good and rejected replies and rank items
# in either order; a failed post is sent again in the next exchange. net scores get prints a fetched board. tvtool game
# --online-scores: 42069 from the title runs the exchange behind the working
# box (golden), then the table screen with the fetched daily view (golden); a
# failing fetch brings the error box (golden), whose ticked check box switches
# the exchange off and is kept at shut-down; Escape while working leads to the
# error box too. $1 tvtool, $2 the data folder, $3 the goldens, $4 the source
# folder. TV_UPDATE_GOLDEN=1 writes the pictures instead.
set -eu
. "$(dirname "$0")/../../support/golden.sh"
T="$1" GOLD="$3" SRC="$4"
W="$(mktemp -d)"
fail() { echo "FAIL: $*" >&2; exit 1; }
same() { tv_golden "$1" "$GOLD/$2" || fail "$2 differs"; }
LIFETIME=900
. "$SRC/tests/net/StartServer.sh"
to="--connect-to=127.0.0.1:$port"
printf '[servers]\nallow=net.test\ncafile=%s\nhighscore=net.test\n' "$W/srv/cert.pem" > "$W/net.vkf"
cfg="--config=$W/net.vkf"
reply() { printf '%s' "$1" > "$W/srv/scores.reply"; }
nreq() { [ -f "$W/srv/requests.log" ] && wc -l < "$W/srv/requests.log" || echo 0; }
put() { "$T" net scores put "$cfg" "$to" --version 5.0 --home "$W/h" "$@"; }

# Now, in 100-ns units since 1601: a game within the daily board's day.
now=$(python3 -c 'import time; print(int((time.time() + 11644473600) * 10**7))')
"$T" scores add --home "$W/h" --board 2 --name Ann --time 5000 --workers 3 --farmers 1 \
    --materials 40 --guid g1 --end "$now" >/dev/null
"$T" scores add --home "$W/h" --board 2 --name Vekorra --time 4000 --guid gm --end "$now" >/dev/null
"$T" scores add --home "$W/h" --board 2 --name Bo --time 6000 --workers 2 --guid g2 >/dev/null

# Rank items in either order; the daily rank comes from the daily reply's
# "rank" item of the last game (item 1), never from "dailyrank".
reply 'retval=ok&dailyrank[1]=2&rank[2]=4&rank[1]=7'
out=$(put --board 2 --last g1) || fail "put: $out"
[ "$out" = "daily done
alltime done
table 2
dailyrank 7
rank 7" ] || fail "put: $out"
[ "$(nreq)" = 2 ] || fail "two requests: $(cat "$W/srv/requests.log")"
# The bodies, byte for byte: the prefix, then the scrambled items and header.
items() { # NAME TIME WORKERS FARMERS MATERIALS GUID END ITEM SUBMIT
    printf 'name[%s]=%s&completiontime[%s]=%s&workersemployed[%s]=%s&farmersemployed[%s]=%s&' \
        "$8" "$1" "$8" "$2" "$8" "$3" "$8" "$4"
    printf 'materialsused[%s]=%s&gameguid[%s]=%s&installguid[%s]=&progstart[%s]=0&' \
        "$8" "$5" "$8" "$6" "$8" "$8"
    printf 'gamestart[%s]=0&gameend[%s]=%s&numruns[%s]=0&numscoresubmits[%s]=%s&' \
        "$8" "$8" "$7" "$8" "$8" "$9"
}
header() { printf 'action=addscores&game=tvr5&board=%s&version=5.0&region=northamerica&language=english' "$1"; }
body_is() { # N PLAIN
    printf '%s' "$2" | "$T" scramble enc | tr -d '\n' > "$W/want"
    n=$(wc -c < "$W/want")
    tail -c "$n" "$W/srv/req-$1.body" | cmp - "$W/want" || fail "body $1: $(cat "$W/srv/req-$1.body")"
}
daily="$(items Ann 5000 3 1 40 g1 "$now" 1 0)$(header casual_2_daily)"
alltime="$(items Ann 5000 3 1 40 g1 "$now" 1 1)$(items Bo 6000 2 0 0 g2 0 2 2)$(header casual_2_alltime)"
# The queue may send the two in either order.
b1=1 b2=2
printf '%s' "$daily" | "$T" scramble enc | tr -d '\n' > "$W/d"
tail -c "$(wc -c < "$W/d")" "$W/srv/req-1.body" | cmp -s - "$W/d" || { b1=2 b2=1; }
body_is $b1 "$daily"
body_is $b2 "$alltime"
[ "$(head -c 5 "$W/srv/req-1.body")" = "$(head -c 5 "$W/srv/req-2.body")" ] || fail "prefixes"
"$T" scores print --home "$W/h" --board 2 > "$W/p"
grep -q '^ 1 Vekorra .* posts 0 0$' "$W/p" || fail "the maker's counts: $(cat "$W/p")"
grep -q '^ 2 Ann .* posts 1 1$' "$W/p" || fail "Ann's counts: $(cat "$W/p")"
grep -q '^ 3 Bo .* posts 4 1$' "$W/p" || fail "Bo's counts: $(cat "$W/p")"

# A rejected reply (each request tried three times) fails the post and
# counts nothing; the entries go again in full in the next exchange.
reply 'retval=no'
out=$(put --board 2 --last g1) && fail "rejected: $out"
printf '%s\n' "$out" | grep -qx 'daily failed' || fail "rejected: $out"
printf '%s\n' "$out" | grep -qx 'table 3' || fail "rejected: $out"
printf '%s\n' "$out" | grep -qx 'dailyrank 0' || fail "rejected: $out"
"$T" scores print --home "$W/h" --board 2 | grep -q '^ 2 Ann .* posts 1 1$' || fail "counted"
# Posted before, the game is no last game's item: no rank is read.
reply 'retval=ok&rank[1]=3&dailyrank[1]=9'
out=$(put --board 2 --last g1) || fail "again: $out"
printf '%s\n' "$out" | grep -qx 'rank 0' || fail "again: $out"
"$T" scores print --home "$W/h" --board 2 | grep -q '^ 2 Ann .* posts 2 2$' || fail "not counted"

# A fetch: the entries in order, a negative time and an empty name left out.
reply 'retval=ok&name[1]=Zed&completiontime[1]=5000&workersemployed[1]=2&name[2]=Amy&completiontime[2]=4000&name[3]=Neg&completiontime[3]=-1&name[4]=&completiontime[4]=1'
out=$("$T" net scores get "$cfg" "$to" casual_1_daily) || fail "get: $out"
printf '%s\n' "$out" | grep -qx '\[casual_1_daily\] 2 entries' || fail "get: $out"
printf '%s\n' "$out" | grep -q '^ 1 Amy | time 00:04' || fail "get: $out"
printf '%s\n' "$out" | grep -q '^ 2 Zed | time 00:05 (5000 ms) | workers 2' || fail "get: $out"

# The game: the sample data with the leaderboards on the test server's names.
mkdir "$W/data"
cp "$2"/* "$W/data/"
cp "$SRC/data/rez/info/game.vkf" "$W/data/game.vkf"
printf '\n[servers]\nallow=net.test\ncafile=%s\nhighscore=net.test\n' "$W/srv/cert.pem" >> "$W/data/game.vkf"
g() { "$T" game --data "$W/data" --online-scores "$to" "$@"; }

# 42069 from the title: the working box, the fetches, the daily view.
reply 'retval=ok&name[1]=Zed&completiontime[1]=5000&workersemployed[1]=2&name[2]=Amy&completiontime[2]=4000'
out=$(g --home "$W/a" --ticks 300 --trace --out "$W/a/o" --shot 55 --shot 290 -e "10 key Space
30 post GAMECMD_SCORENAME
265 netwait 30000")
printf '%s\n' "$out" | grep -qx '31 state push 8 SCORENAME' || fail "no push: $out"
printf '%s\n' "$out" | grep -q '^2[6-9][0-9] state set 9 SCORES$' || fail "no table: $out"
same "$W/a/o/tick0055.png" score_exchange_working.png
same "$W/a/o/tick0290.png" score_exchange_daily.png
grep -q 'action=getscores' "$W/srv/requests.log" 2>/dev/null && fail "plain body"
[ "$(grep -c ' /VekLeaderBoard1Servlet/' "$W/srv/requests.log")" -ge 10 ] || fail "fetches"

# A failing fetch: the error box; its check box ticked, OK; shut-down keeps
# the exchange off, and the next 42069 closes at once.
reply 'retval=no'
out=$(g --home "$W/b" --ticks 120 --trace --out "$W/b/o" --shot 75 -e "10 key Space
30 post GAMECMD_SCORENAME
60 netwait 30000
81 click MSGBOX_CHECKON
90 key Return")
same "$W/b/o/tick0075.png" score_exchange_error.png
printf '%s\n' "$out" | grep -qx '[0-9]* command 42100 [0-9]*' || fail "no tick: $out"
printf '%s\n' "$out" | grep -q '^9[0-9] state set 9 SCORES$' || fail "no table after OK: $out"
grep -rqx 'Misc:DisableWorldRecords=1' "$W/b/config" || fail "not kept off"
before=$(nreq)
out=$(g --home "$W/b" --ticks 60 --trace -e "10 key Space
30 post GAMECMD_SCORENAME")
printf '%s\n' "$out" | grep -qx '3[0-9] state set 9 SCORES' || fail "off: $out"
[ "$(nreq)" = "$before" ] || fail "sent while off"

# Escape while working: the error box; Return closes it; the exchange stays on.
reply 'retval=ok'
out=$(g --home "$W/c" --ticks 80 --trace -e "10 key Space
30 post GAMECMD_SCORENAME
40 key Escape
50 key Return")
printf '%s\n' "$out" | grep -qx '4[0-9] command 42033 [0-9]*' || fail "no cancel: $out"
printf '%s\n' "$out" | grep -q '^5[0-9] state set 9 SCORES$' || fail "no table: $out"
grep -rqx 'Misc:DisableWorldRecords=0' "$W/c/config" || fail "switched off"
exit 0
