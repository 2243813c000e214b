#!/usr/bin/env bash
# Builds the fuzzing targets of fuzz/ (clang, libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer) in build/fuzz, writes their seed corpora and
# runs every target for Z44_FUZZ_SECONDS seconds (default 15; 0 skips the
# whole step), several at once. A target whose readers are new runs longer,
# Z44_FUZZ_NEW_SECONDS (default 60), and first: one whose own file, or a
# source file beside a header it includes, changed in the last
# Z44_FUZZ_NEW_COMMITS commits (default 20; 0 makes none new). Fails when a
# target finds a crash, a hang or a sanitizer report; the log and the input
# that did it are kept under build/fuzz/runs/<target>/.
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

# The files changed in the last Z44_FUZZ_NEW_COMMITS commits (none outside
# a git checkout), and a target's own files: its source and the .cpp beside
# each header of ours it includes.
new_seconds="${Z44_FUZZ_NEW_SECONDS:-60}"
changed=$(git log -n "${Z44_FUZZ_NEW_COMMITS:-20}" --format= --name-only HEAD 2>/dev/null | sort -u || true)
target_files() {
    local src="fuzz/$1_fuzz.cpp" header
    echo "$src"
    for header in $(sed -n 's/^#include "\(.*\)\.h"$/\1/p' "$src" 2>/dev/null); do
        if [ -f "$header.cpp" ]; then echo "$header.cpp"; fi
    done
}
# "SECONDS NAME" for each target, the new ones first.
new_list=""
old_list=""
for name in $targets; do
    if [ -n "$changed" ] && target_files "$name" | grep -qxF -f - <(printf '%s\n' "$changed"); then
        new_list="$new_list $new_seconds:$name"
    else
        old_list="$old_list $seconds:$name"
    fi
done

# One target: its corpus grows in build/fuzz/corpus/<target> from run to
# run; the seeds are read as a second folder.
fuzz_one() {
    local time="${1%%:*}" name="${1#*:}"
    local run="$build/runs/$name"
    rm -rf "$run"
    mkdir -p "$run" "$build/corpus/$name" "$seeds/$name"
    if "$build/fuzz/${name}_fuzz" -max_total_time="$time" -rss_limit_mb=2048 -timeout=30 \
        -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$PWD/$run/" \
        "$build/corpus/$name" "$seeds/$name" >"$run/log" 2>&1; then
        echo "fuzz: $name passed (${time} s, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$run/log" | grep -o '[0-9]*$') runs)"
    else
        echo "fuzz: $name FAILED; its log is $run/log:"
        grep -v '^Fatal Error: \|^movie ' "$run/log" | tail -40
        return 1
    fi
}
export -f fuzz_one
export build seeds

# shellcheck disable=SC2086
printf '%s\n' $new_list $old_list | xargs -P "${Z44_FUZZ_JOBS:-$(z44_jobs)}" -I{} bash -c 'fuzz_one {}'
