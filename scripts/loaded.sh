#!/usr/bin/env bash
# Runs a command as on a slower machine shared with other work: pinned to
# the first N processors (default: half of them), with as many busy loops
# pinned beside it (one per processor left to it, default), and the jobs of
# the build and the tests set to the machine's whole count (Z44_JOBS), so
# that every wait of a test meets more work than processors. The hogs end
# with the command; its exit code is the command's.
# Usage: scripts/loaded.sh [-c N] [-h HOGS] COMMAND [ARG...]
#   e.g. scripts/loaded.sh ./test.sh
#        scripts/loaded.sh -c 2 ctest --test-dir build/test -R TwoPlayer
set -uo pipefail
all=$(nproc --all 2>/dev/null || echo 2)
cpus=$(( all / 2 > 0 ? all / 2 : 1 ))
hogs=""
while getopts "c:h:" opt; do
    case $opt in
        c) cpus=$OPTARG ;;
        h) hogs=$OPTARG ;;
        *) echo "usage: $0 [-c N] [-h HOGS] COMMAND [ARG...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-c N] [-h HOGS] COMMAND [ARG...]" >&2; exit 2; }
hogs=${hogs:-$cpus}
list="0-$((cpus - 1))"
echo "loaded.sh: processors $list, $hogs busy loops beside, Z44_JOBS=$all"
pids=()
for ((i = 0; i < hogs; i++)); do
    taskset -c "$list" sh -c 'while :; do :; done' &
    pids+=($!)
done
trap 'kill "${pids[@]}" 2>/dev/null' EXIT INT TERM
start=$(date +%s)
Z44_JOBS=$all taskset -c "$list" "$@"
rc=$?
echo "loaded.sh: exit $rc after $(( $(date +%s) - start )) s"
exit $rc
