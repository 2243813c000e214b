#!/bin/sh
# The death match of deathmatch.sh with a machine on the channel that is
# not a player (netintruder, port 4600: below both players, so a node it
# made would sort first):
#   hostile.sh PROGRAM INTRUDER RUNS_FOLDER SCRIPTS_FOLDER
# It floods the lobby and the flight with forged messages and datagrams;
# both players must end exactly as in the death match without it
# (RUNS_FOLDER/one, left by NetGame.DeathMatchKillRespawnAndScores): the
# same lines, scores and run hash, to the byte.
set -e
program=$1 intruder=$2 runs=$3 scripts=$4
out="$runs/hostile"
for player in red blue; do
    rm -rf "$out/$player"
    mkdir -p "$out/$player"
    printf 'Animations=0\r\nQuick Start Game Runs=1\r\n' > "$out/$player/prefs.cfg"
done
# The lobby's bursts come once both are named (13.5 s, 16 s), the flight's
# while RED flies, is shot down and flies again (22 s to 35 s); RED's
# take-off is at 17 s (tick 3400).
"$intruder" --net-lockstep 3 --net-lockstep-port 4680 --net-port 4600 --server 4681 --client 4682 \
    --bursts 2700,3200,4400,5000,5800,6500,7000 --started 3500 --end 7200 > "$out/intruder.txt" 2>&1 &
pest=$!
(cd "$out/red" && exec "$program" --net-lockstep 3 --net-lockstep-port 4680 --net-port 4681 \
    --script "$scripts/red.txt" --hash > out.txt 2> err.txt) &
red=$!
(cd "$out/blue" && exec "$program" --net-lockstep 3 --net-lockstep-port 4680 --net-port 4682 \
    --script "$scripts/blue.txt" --hash > out.txt 2> err.txt)
wait $red
wait $pest
fail() { echo "netgame: $*"; exit 1; }
for player in red blue; do
    echo "== $player"
    cat "$out/$player/out.txt"
    cat "$out/$player/err.txt"
done
if grep lockstep "$out/red/err.txt" "$out/blue/err.txt"; then fail "a process was left behind"; fi
for player in red blue; do
    cmp "$out/$player/out.txt" "$runs/one/$player/out.txt" || fail "$player did not end as without the intruder"
    # The intruder's traffic reached the player, and was dropped.
    dropped=$(sed -n 's/^net dropped //p' "$out/$player/err.txt")
    test "${dropped:-0}" -gt 1000 || fail "$player dropped only ${dropped:-0} messages"
done
