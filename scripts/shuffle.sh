#!/usr/bin/env bash
# Runs test executables of a build whole, each in one process with its tests
# in a shuffled order (GoogleTest's --gtest_shuffle), several at once: a test
# that leans on what another left behind fails here, where ctest's one
# process per test hides it. Every test executable of the build runs (or
# those named in $Z44_SHUFFLE_TESTS); a new executable's tests set up and
# clear what they use from the start. The seed is printed;
# Z44_SHUFFLE_SEED=N repeats an order; Z44_SHUFFLE_JOBS=N runs N at once
# (default: one per processor). Each runs in a folder of its own under
# BUILD-DIR/shuffle (what a test writes in its working folder stays there).
# Usage: scripts/shuffle.sh BUILD-DIR [RUNNER...]
set -uo pipefail
build=$(cd "$1" && pwd)
shift
tests=${Z44_SHUFFLE_TESTS:-all}
seed=${Z44_SHUFFLE_SEED:-$(( $(date +%s) % 99999 + 1 ))}
jobs=${Z44_SHUFFLE_JOBS:-${Z44_JOBS:-$(nproc 2>/dev/null || echo 2)}}
logs="$build/shuffle"
rm -rf "$logs"
mkdir -p "$logs"
if [ "$tests" = all ]; then
    tests=$(find "$build/tests" -maxdepth 1 -type f -name 'test_*' -perm -u+x -printf '%f\n' | sort)
fi
echo "Test executables whole, shuffled (seed $seed)"
for t in $tests; do echo "$build/tests/$t"; done |
    xargs -P "$jobs" -I{} sh -c '
        name=$(basename "$0"); seed=$1; logs=$2; shift 2
        mkdir -p "$logs/$name.run"
        if (cd "$logs/$name.run" && exec "$@" "$0" --gtest_shuffle --gtest_random_seed="$seed") > "$logs/$name.log" 2>&1; then
            echo "  passed: $name"
        else
            echo "  FAILED: $name (see $logs/$name.log)"
            exit 1
        fi' {} "$seed" "$logs" "$@"
