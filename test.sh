#!/usr/bin/env bash
# Builds the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)
# with the sample data and runs every test, then the threaded tests under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
z44_setup_packages

# What the working tree holds now, to be compared at the end: changed and
# untracked files, and the ignored ones outside the build folders (a file
# the program writes, such as a maths table or a pilot log, is ignored at
# the root but must not be written there either). Tests and tools write
# only in temporary and build folders.
tree_state() {
    git status --porcelain --untracked-files=all
    git status --porcelain --ignored --untracked-files=normal |
        grep '^!! ' | grep -v -e '^!! build/$' -e '^!! run-data/$' -e '\.swp$' || true
}
tree_before=""
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    tree_before=$(mktemp)
    trap 'rm -f "$tree_before"' EXIT
    tree_state > "$tree_before"
fi

build=build/test
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
    -DZ44_SANITIZE=ON -DZ44_TESTS=ON -DZ44_BENCH=OFF
cmake --build "$build" -j "$(z44_jobs)"

# Every fuzzing target for a short while first (Z44_FUZZ_SECONDS, default
# 15; 0 skips; a run of chosen tests, ./test.sh -R ..., skips it unless
# Z44_FUZZ_SECONDS is set), so that the tests' summary closes the output.
if [ $# -eq 0 ] || [ -n "${Z44_FUZZ_SECONDS:-}" ]; then
    scripts/fuzz.sh "$build/cd"
fi

# Tests that open a real window need a display: give them a virtual one.
runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    runner=(xvfb-run -a -s "-screen 0 1024x768x24")
fi
"${runner[@]}" ctest --test-dir "$build" --output-on-failure -j "$(z44_jobs)" "$@"

# Test executables once more, whole and in a shuffled order, so that no
# test depends on what another left behind (a whole run only; Z44_SHUFFLE=0
# skips it; scripts/shuffle.sh names the executables). They share one
# virtual display, as ctest's do: virtual displays started side by side can
# pick the same number, and a process whose display goes away ends.
if [ $# -eq 0 ] && [ "${Z44_SHUFFLE:-1}" != 0 ]; then
    "${runner[@]}" scripts/shuffle.sh "$build"
fi

# The threaded tests once more under ThreadSanitizer, in a build of their own
# that makes only them and the UI demonstration, on the sanitizer build's
# sample data (Z44_TSAN=0 skips it). A data race fails its test.
if [ "${Z44_TSAN:-1}" != 0 ]; then
    tsan=build/tsan
    cmake -S . -B "$tsan" -G Ninja \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
        -DZ44_TSAN=ON -DZ44_TESTS=ON -DZ44_BENCH=OFF -DZ44_SAMPLE_DATA="$PWD/$build/cd"
    cmake --build "$tsan" -j "$(z44_jobs)" --target tsan_tests
    TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp" \
    "${runner[@]}" ctest --test-dir "$tsan" --output-on-failure -j "$(z44_jobs)" "$@"
    # Which thread runs when differs with the number of processors: the runs
    # of the whole program (the UI demonstration, the program entry with its
    # game thread, the scripted clock) once more on two processors only, as
    # on a small CI machine, so that a race that shows only there shows here.
    if [ $# -eq 0 ] && two=$(z44_two_cpus); then
        echo "ThreadSanitizer: the whole-program runs on processors $two"
        TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp" \
        taskset -c "$two" "${runner[@]}" ctest --test-dir "$tsan" --output-on-failure -j 2 \
            -R '^(TsanUiDemo|WinMain|ScriptClock)\.'
    fi
fi

# The working tree as it was at the start: a file that a test, a tool or the
# build wrote into it (or changed there) fails the run, by name. Silent when
# the tree is clean, so that the tests' summary still closes the output.
if [ -n "$tree_before" ]; then
    written=$(tree_state | grep -vxF -f "$tree_before" || true)
    if [ -n "$written" ]; then
        echo "test.sh: the run changed the working tree:"
        echo "$written"
        exit 1
    fi
fi
