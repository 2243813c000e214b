#!/bin/sh
# The death match of NetGame.DeathMatchKillRespawnAndScores, twice:
#   deathmatch.sh PROGRAM RUNS_FOLDER SCRIPTS_FOLDER
# Each run puts RED and BLUE in folders of their own (preferences with the
# animations off, the screen shots the scripts take, out.txt and err.txt);
# then the first run's output is checked and both runs compared.
set -e
program=$1 runs=$2 scripts=$3
for run in one two; do
    for player in red blue; do
        rm -rf "$runs/$run/$player"
        mkdir -p "$runs/$run/$player"
        printf 'Animations=0\r\nQuick Start Game Runs=1\r\n' > "$runs/$run/$player/prefs.cfg"
    done
    (cd "$runs/$run/red" && exec "$program" --net-lockstep 2 --net-lockstep-port 4680 --net-port 4681 \
        --script "$scripts/red.txt" --hash > out.txt 2> err.txt) &
    red=$!
    (cd "$runs/$run/blue" && exec "$program" --net-lockstep 2 --net-lockstep-port 4680 --net-port 4682 \
        --script "$scripts/blue.txt" --hash > out.txt 2> err.txt)
    wait $red
done
cd "$runs/one"
for player in red blue; do
    echo "== $player"
    cat $player/out.txt
    cat $player/err.txt
done
fail() { echo "netgame: $*"; exit 1; }
# RED is shot down once and respawns once.
grep -Eq '^tick [0-9]+: flight end asked, reason 4$' red/out.txt || fail "RED was not shot down"
test "$(grep -c ': respawn$' red/out.txt)" -eq 1 || fail "RED did not respawn once"
grep -Eq '^tick [0-9]+: flight end asked' blue/out.txt && fail "BLUE's flight was ended"
# Both show the client's score.
for player in red blue; do
    grep -q ': panel "BLUE Scored"$' $player/out.txt || fail "$player did not show BLUE Scored"
done
grep -q ': panel "RED restored"$' blue/out.txt || fail "BLUE did not see RED restored"
# The same scores on both, BLUE one kill.
grep -qx 'net scores 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0' red/out.txt || fail "RED's scores"
grep -qx 'net scores 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0' blue/out.txt || fail "BLUE's scores"
grep -q '^run hash ' red/out.txt && grep -q '^run hash ' blue/out.txt || fail "no run hash"
if grep lockstep red/err.txt blue/err.txt; then fail "a process was left behind"; fi
# The screens at the kill and the respawn are kept to be looked at.
for shot in red/red_29.png red/red_33.png blue/blue_29.png blue/blue_33.png; do
    test -s $shot || fail "no $shot"
done
for player in red blue; do cmp $player/out.txt ../two/$player/out.txt; done
