#!/usr/bin/env bash
# The whole game under ThreadSanitizer on two processors: builds the program
# in the ThreadSanitizer tree (build/tsan, as ./test.sh configures it) and
# flies the scripted round trip of tests/tsan/game_round_trip.txt (the main
# screen's Quick Start, the first zone, a few seconds of flight, Alt+X and Y,
# back in the front end). Any report fails it. Not part of ./test.sh: the
# simulator's build and the flight under the sanitizer take several minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
z44_setup_packages

tsan=build/tsan
cmake -S . -B "$tsan" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
    -DZ44_TSAN=ON -DZ44_TESTS=ON -DZ44_BENCH=OFF
cmake --build "$tsan" -j "$(z44_jobs)" --target z44 sample_data

run="$tsan/game_round_trip"
rm -rf "$run"
mkdir -p "$run"
printf 'Animations=0\r\nSound effects=1\r\nSound Speech=1\r\nSound Music=1\r\n' > "$run/prefs.cfg"
pin=()
if two=$(z44_two_cpus); then
    pin=(taskset -c "$two")
fi
cd "$run"
Z44_CD="$PWD/../cd" TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/../../../tests/tsan.supp" \
    "${pin[@]}" ../program/z44 --script ../../../tests/tsan/game_round_trip.txt --hash 2>&1 | tee out.txt
if grep -q ThreadSanitizer out.txt; then
    echo "tsan_game: ThreadSanitizer reported a race (build/tsan/game_round_trip/out.txt)"
    exit 1
fi
grep -q '^run hash ' out.txt
echo "tsan_game: no report"
