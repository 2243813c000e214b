#!/usr/bin/env bash
# Runs every test executable of a build whole, each in one process with its
# tests in a shuffled order (GoogleTest's --gtest_shuffle), several at once:
# a test that leans on what another left behind fails here, where ctest's
# one process per test hides it. The seed is printed; Z44_SHUFFLE_SEED=N
# repeats an order. Usage: scripts/shuffle.sh BUILD-DIR [RUNNER...]
set -uo pipefail
build=$1
shift
seed=${Z44_SHUFFLE_SEED:-$(( $(date +%s) % 99999 + 1 ))}
jobs=$(nproc 2>/dev/null || echo 2)
logs="$build/shuffle"
rm -rf "$logs"
mkdir -p "$logs"
echo "Every test executable whole, shuffled (seed $seed)"
find "$build/tests" -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort |
    xargs -P "$jobs" -I{} sh -c '
        name=$(basename "$0"); seed=$1; logs=$2; shift 2
        if "$@" "$0" --gtest_shuffle --gtest_random_seed="$seed" > "$logs/$name.log" 2>&1; then
            echo "  passed: $name"
        else
            echo "  FAILED: $name (see $logs/$name.log)"
            exit 1
        fi' {} "$seed" "$logs" "$@"
