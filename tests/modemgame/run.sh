#!/bin/sh
# One modem game of two machines on the program's clock:
#   run.sh GAME TESTMODEM SCRIPTS DIR CASE
# runs the test modems (two joined, on the pseudo-terminals DIR/com_a and
# DIR/com_b) and the game GAME twice: B on COM2 = DIR/com_b with the script
# SCRIPTS/CASE_b.txt, and, once B awaits the call, A on COM2 = DIR/com_a
# with SCRIPTS/CASE_a.txt. Each game runs in its own folder (DIR/a, DIR/b:
# its preferences, SCRIPTS/CASE_a.cfg or _b.cfg where there, its out.txt
# and err.txt). With CUT_AFTER=SECONDS in the
# environment the line between the modems is cut that long after both
# flights have started. With LATE=MS the modems make a slow line: every
# byte they send their terminals leaves MS milliseconds late, replies a
# byte at a time (testmodem --late). The modems are ended once both games
# have.
set -e
game=$1 testmodem=$2 scripts=$3 dir=$4 case=$5
rm -rf "$dir"
mkdir -p "$dir/a" "$dir/b"
for p in a b; do
    if [ -f "$scripts/${case}_$p.cfg" ]; then cp "$scripts/${case}_$p.cfg" "$dir/$p/prefs.cfg"; fi
done
"$testmodem" ${LATE:+--late "$LATE"} "$dir/com_a" "$dir/com_b" > "$dir/modem.txt" 2>&1 &
modem=$!
trap 'kill $modem 2> /dev/null || true' EXIT

# Waits (at most 120 s) until FILE holds a line matching PATTERN.
await() {
    tries=0
    until grep -q "$2" "$1" 2> /dev/null; do
        tries=$((tries + 1))
        if [ $tries -gt 1200 ]; then
            echo "run.sh: no '$2' in $1" >&2
            return 1
        fi
        sleep 0.1
    done
}

await "$dir/modem.txt" '^ready$'
(cd "$dir/b" && Z44_COM2="$dir/com_b" exec "$game" --script "$scripts/${case}_b.txt" --hash > out.txt 2> err.txt) &
b=$!
await "$dir/b/out.txt" 'message "ATS0=1"'
(cd "$dir/a" && Z44_COM2="$dir/com_a" exec "$game" --script "$scripts/${case}_a.txt" --hash > out.txt 2> err.txt) &
a=$!
if [ -n "$CUT_AFTER" ]; then
    await "$dir/a/out.txt" 'flight started'
    await "$dir/b/out.txt" 'flight started'
    sleep "$CUT_AFTER"
    kill -USR1 $modem
fi
status=0
wait $a || status=$?
wait $b || status=$?
exit $status
