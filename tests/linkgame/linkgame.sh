#!/bin/sh
# Head-to-head games of two headless z44 joined as by a serial cable, each
# on its own script and clock (player1.txt, player2.txt; COM2 is each
# machine's end of the line):
#
#   linkgame.sh CASE Z44 NULLMODEM SOURCE_DIR WORK_DIR
#
#   cable    a socat pty pair, the game played twice: the same lines, run
#            hashes and screen dumps both times; each player's rounds (Red
#            Leader's missiles, Blue Leader's gun) drew and ended alike on
#            both machines
#   faults   through tools/nullmodem, clean and then with seeded drops and
#            a stall (the faults the frame check always sees; see
#            CMakeLists.txt): the same lines and hashes
#   pulled   both players turn in (turnin1.txt, turnin2.txt) and the relay
#            hangs up once each has had the other on his radar: both
#            machines end the flight as the link failed (reason 5), back on
#            the two-player screen
#   overcast player 1 sets the weather to Overcast and player 2 skips the
#            intro at once, so that the two front ends draw different
#            numbers before the flight (overcast1.txt, overcast2.txt); both
#            machines fly under one cloud layer, and the relay hangs up
#
# Z44 is the program with the trace of the player's restarts, radar
# contacts and rounds (linktrace.cpp): every game checks where the link
# set-up put both players and who saw whom on the radar.
set -eu
case_name=$1 z44=$2 nullmodem=$3 source_dir=$4 work=$5
here=$source_dir/tests/linkgame
pair=$source_dir/tests/support/z44_pair.sh
relay=""

stop_relay() {
    if [ -n "$relay" ]; then
        kill "$relay" 2>/dev/null || true
        wait "$relay" 2>/dev/null || true
        relay=""
    fi
}
trap stop_relay EXIT

# Waits (at most 120 s) until both ends of the line stand.
wait_for_line() {
    for _ in $(seq 1200); do
        [ -e "$1/a" ] && [ -e "$1/b" ] && return 0
        sleep 0.1
    done
    echo "the line $1 did not come up" >&2
    exit 1
}

start_socat() {
    rm -f "$1/a" "$1/b"
    socat pty,raw,echo=0,link="$1/a" pty,raw,echo=0,link="$1/b" 2> "$1/socat.txt" &
    relay=$!
    wait_for_line "$1"
}

start_relay() {
    dir=$1
    shift
    rm -f "$dir/a" "$dir/b"
    "$nullmodem" "$dir/a" "$dir/b" "$@" > "$dir/relay.txt" 2>&1 &
    relay=$!
    wait_for_line "$dir"
}

# One game in DIR over the line standing there: player1.txt and player2.txt,
# the turn-in (play DIR turnin) or the overcast game (play DIR overcast).
play() {
    # Player 1 flies with the stick, and so does player 2 in the turn-in.
    stick='Cyclic control=1\r\n'
    printf "Animations=0\r\n$stick" > "$1/prefs1.cfg"
    case ${2:-} in
    turnin)
        scripts="$here/turnin1.txt $here/turnin2.txt"
        printf "Animations=0\r\n$stick" > "$1/prefs2.cfg"
        ;;
    overcast)
        scripts="$here/overcast1.txt $here/overcast2.txt"
        printf 'Animations=0\r\n' > "$1/prefs2.cfg"
        ;;
    *)
        scripts="$here/player1.txt $here/player2.txt"
        printf 'Animations=0\r\n' > "$1/prefs2.cfg"
        ;;
    esac
    set -- "$1" $scripts
    "$pair" "$z44" "$1" Z44_COM2 "$1/a" "$2" "$1/b" "$3" || {
        for n in 1 2; do
            echo "--- player $n:"
            cat "$1/$n/out.txt" "$1/$n/err.txt"
        done
        exit 1
    }
}

show() {
    for n in 1 2; do
        echo "--- player $n:"
        cat "$1/$n/out.txt"
    done
}

# Both machines linked and played; player 1 shot player 2 down (9: the
# opponent is gone; 10: the other machine saw this one destroyed), both
# flights ended without a lost link, player 2's in the crash view, and both
# show the scores back on the two-player screen.
check_game() {
    for n in 1 2; do
        out=$1/$n/out.txt
        grep -q '^modem message: Machines Linked$' "$out"
        grep -q '^run hash ' "$out"
        grep -q '^exit 0$' "$out"
        if grep -q 'Data link lost' "$out"; then
            echo "player $n: the link was lost" >&2
            exit 1
        fi
    done
    grep -q '^tick [0-9]*: flight over; crash view 0 frames$' "$1/1/out.txt"
    grep -q '^tick [0-9]*: crash view; game time [0-9]*$' "$1/2/out.txt"
    grep -q '^tick [0-9]*: flight over; crash view [1-9][0-9]* frames$' "$1/2/out.txt"
    grep -q '^multiplayer flight ended: reason 9, game mode 1$' "$1/1/out.txt"
    grep -q '^modem message: Your score = 1$' "$1/1/out.txt"
    grep -q '^modem message: Their score = 0$' "$1/1/out.txt"
    grep -q '^multiplayer flight ended: reason 10, game mode 1$' "$1/2/out.txt"
    grep -q '^modem message: Your score = 0$' "$1/2/out.txt"
    grep -q '^modem message: Their score = 1$' "$1/2/out.txt"
}

# Both machines restarted their players as the link set-up does: at one
# waypoint of their own loops (both machines drew the same one), 10,000 ft
# up (2,560,000 units), level with each other, and on the first radar tick
# heading north; then each had the other on his radar (player 1 always;
# player 2 also when ALSO is "both").
check_start() {
    start1=$(sed -n 's/^tick [0-9]*: restart at waypoint \([0-9]*\): [0-9]* \([0-9]*\) \([0-9]*\)$/\1 \2 \3/p' "$1/1/out.txt")
    start2=$(sed -n 's/^tick [0-9]*: restart at waypoint \([0-9]*\): [0-9]* \([0-9]*\) \([0-9]*\)$/\1 \2 \3/p' "$1/2/out.txt")
    [ -n "$start1" ] && [ "$start1" = "$start2" ]
    [ "${start1##* }" = 2560000 ]
    [ "${start1%% *}" != 0 ]
    grep -q '^tick [0-9]*: radar none, range 0 ft, heading \(359\|0\|1\)$' "$1/1/out.txt"
    grep -q '^tick [0-9]*: radar Player 2, ' "$1/1/out.txt"
    if [ "${2:-}" = both ]; then
        grep -q '^tick [0-9]*: radar none, range 0 ft, heading \(359\|0\|1\)$' "$1/2/out.txt"
        grep -q '^tick [0-9]*: radar Player 1, ' "$1/2/out.txt"
    fi
}

# The rounds on one machine as both machines must see them: each round's
# launch (weapon, seed, target) and end (what it struck, its seed then),
# without what the link's lag moves. A gun burst travels as one launch
# carrying its last round's seed, which all the other machine's copies take:
# the gun's seeds are left out.
rounds_of() {
    sed -n 's/^tick [0-9]*: \(round [^;]*\);.*$/\1/p' "$1" |
        awk '{
            name = $0; sub(/: .*/, "", name)
            if ($0 ~ /: weapon (1|19|21|22),/) gun[name] = 1
            if (name in gun) sub(/, seed [0-9]*/, ", seed (gun)")
            print
        }'
}

# Both machines fired and ended the same rounds, each its own and the copy of
# the other's: Red Leader's two missiles (the first strikes Blue Leader, the
# second still flies when the flight ends) and Blue Leader's burst.
check_rounds() {
    for n in 1 2; do
        rounds_of "$1/$n/out.txt" | sort > "$1/rounds$n.txt"
        grep -q '^round Player 1 1: hit Player 2, seed ' "$1/rounds$n.txt"
        grep -q '^round Player 1 2: weapon 24, seed [0-9]*, target Player 2$' "$1/rounds$n.txt"
        grep -q '^round Player 2 [0-9]*: gone, seed (gun)$' "$1/rounds$n.txt"
    done
    diff "$1/rounds1.txt" "$1/rounds2.txt"
}

# Both machines linked and, once the relay hung up, ended the flight as the
# link failed (reason 5), back on the two-player screen.
check_line_lost() {
    for n in 1 2; do
        out=$1/$n/out.txt
        grep -q '^modem message: Machines Linked$' "$out"
        grep -q '^multiplayer flight ended: reason 5, game mode 1$' "$out"
        grep -q '^modem message: Data link lost - Resetting modem$' "$out"
        grep -q '^exit 0$' "$out"
    done
}

same_games() {
    for n in 1 2; do
        cmp "$1/$n/out.txt" "$2/$n/out.txt"
        for shot in screen flight scores; do
            cmp "$1/$n/$shot.png" "$2/$n/$shot.png"
        done
        [ "$n" = 2 ] || cmp "$1/1/lock.png" "$2/1/lock.png"
    done
}

rm -rf "$work"
mkdir -p "$work"
case $case_name in
cable)
    for run in one two; do
        mkdir -p "$work/$run"
        start_socat "$work/$run"
        play "$work/$run"
        stop_relay
    done
    show "$work/one"
    check_game "$work/one"
    check_start "$work/one"
    check_rounds "$work/one"
    same_games "$work/one" "$work/two"
    ;;
faults)
    mkdir -p "$work/clean" "$work/faulty"
    start_relay "$work/clean"
    play "$work/clean"
    stop_relay
    start_relay "$work/faulty" --seed 44 --drop 1 --stall-after 30000 1500
    play "$work/faulty"
    stop_relay
    show "$work/faulty"
    check_game "$work/faulty"
    same_games "$work/clean" "$work/faulty"
    ;;
pulled)
    start_relay "$work" --hangup-after 50000
    play "$work" turnin
    show "$work"
    check_start "$work" both
    check_line_lost "$work"
    ;;
overcast)
    start_relay "$work" --hangup-after 20000
    play "$work" overcast
    show "$work"
    # One layer on both machines: 13,000 ft plus the draw (0-2,978 ft),
    # 2,000 ft deep.
    layer1=$(sed -n 's/^tick [0-9]*: \(weather .*\)$/\1/p' "$work/1/out.txt")
    layer2=$(sed -n 's/^tick [0-9]*: \(weather .*\)$/\1/p' "$work/2/out.txt")
    echo "$layer1" | grep -Eq '^weather 1: cloud mode 1, layer base 1[345][0-9]{3} ft, top 1[567][0-9]{3} ft$'
    [ "$layer1" = "$layer2" ]
    check_line_lost "$work"
    ;;
*)
    echo "linkgame.sh: no case $case_name" >&2
    exit 2
    ;;
esac
