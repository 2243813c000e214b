#!/usr/bin/env bash
# Builds the fuzzing targets of fuzz/ (clang, libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer) in build/fuzz, writes their seed corpora and
# runs every target for Z44_FUZZ_SECONDS seconds (default 15; 0 skips the
# whole step), several at once. Fails when a target finds a crash, a hang or
# a sanitizer report; the log and the input that did it are kept under
# build/fuzz/runs/<target>/.
#   scripts/fuzz.sh [SAMPLE_DATA]   (sample data: $Z44_CD, else build/test/cd)
#   Z44_FUZZ_TARGETS="loadgfx movie"  runs only those targets;
#   Z44_FUZZ_JOBS=N runs N at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh

seconds="${Z44_FUZZ_SECONDS:-15}"
if [ "$seconds" = 0 ]; then
    echo "fuzz: skipped (Z44_FUZZ_SECONDS=0)"
    exit 0
fi

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
    -DZ44_FUZZ=ON -DZ44_TESTS=OFF -DZ44_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(z44_jobs)"

sample="${1:-${Z44_CD:-build/test/cd}}"
seeds="$build/seeds"
rm -rf "$seeds"
if [ -d "$sample" ]; then
    "$build/fuzz/fuzz_seeds" "$seeds" "$sample"
else
    "$build/fuzz/fuzz_seeds" "$seeds"
fi

targets="${Z44_FUZZ_TARGETS:-}"
if [ -z "$targets" ]; then
    for program in "$build"/fuzz/*_fuzz; do
        name="$(basename "$program")"
        targets="$targets ${name%_fuzz}"
    done
fi

# One target: its corpus grows in build/fuzz/corpus/<target> from run to
# run; the seeds are read as a second folder.
fuzz_one() {
    local name="$1" run="$build/runs/$1"
    rm -rf "$run"
    mkdir -p "$run" "$build/corpus/$name" "$seeds/$name"
    if "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 \
        -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$PWD/$run/" \
        "$build/corpus/$name" "$seeds/$name" >"$run/log" 2>&1; then
        echo "fuzz: $name passed ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$run/log" | grep -o '[0-9]*$') runs)"
    else
        echo "fuzz: $name FAILED; its log is $run/log:"
        grep -v '^Fatal Error: \|^movie ' "$run/log" | tail -40
        return 1
    fi
}
export -f fuzz_one
export build seeds seconds

# shellcheck disable=SC2086
printf '%s\n' $targets | xargs -P "${Z44_FUZZ_JOBS:-$(z44_jobs)}" -I{} bash -c 'fuzz_one {}'
