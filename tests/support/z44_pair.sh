#!/bin/sh
# Two headless z44 side by side, each on its own script and its own clock,
# joined by whatever the caller laid between them (a pty pair, a relay):
#
#   z44_pair.sh Z44 DIR VAR LINE1 SCRIPT1 LINE2 SCRIPT2
#
# Player n runs in DIR/n (made anew; DIR/prefs<n>.cfg, when there, becomes
# its preferences file) with the environment variable VAR set to LINEn, as
# `z44 --script SCRIPTn --hash`. Its standard output, then a line
# "exit CODE", goes to DIR/n/out.txt, its standard error to DIR/n/err.txt.
# Returns once both have ended (each is stopped after Z44_PAIR_TIMEOUT
# seconds of wall time, 600 by default): 0 when both ended with 0.
set -u
if [ $# -ne 7 ]; then
    echo "usage: z44_pair.sh Z44 DIR VAR LINE1 SCRIPT1 LINE2 SCRIPT2" >&2
    exit 2
fi
z44=$1 dir=$2 var=$3
limit=${Z44_PAIR_TIMEOUT:-600}
# The program keeps its pools and threads to the end: no leak report.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export ASAN_OPTIONS

run_player() {
    n=$1 line=$2 script=$3
    rm -rf "$dir/$n"
    mkdir -p "$dir/$n"
    [ -f "$dir/prefs$n.cfg" ] && cp "$dir/prefs$n.cfg" "$dir/$n/prefs.cfg"
    (
        cd "$dir/$n" || exit 2
        env "$var=$line" timeout "$limit" "$z44" --script "$script" --hash > out.txt 2> err.txt
        code=$?
        echo "exit $code" >> out.txt
        exit $code
    )
}

run_player 1 "$4" "$5" &
first=$!
run_player 2 "$6" "$7"
second=$?
wait $first
first=$?
[ $first -eq 0 ] && [ $second -eq 0 ]
