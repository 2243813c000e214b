# Shared set-up of ./run.sh and ./test.sh: installs the Debian packages the
# build needs when run as root, and otherwise names the command to run.
# Sourced, not run.

Z44_PACKAGES="cmake ninja-build g++ pkg-config ccache libsdl2-dev libpng-dev googletest libgtest-dev libgmock-dev libbenchmark-dev espeak-ng xvfb xauth clang libclang-rt-14-dev socat mold"

z44_setup_packages() {
    local missing=""
    local p
    for p in $Z44_PACKAGES "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        echo "Installing:$missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        # shellcheck disable=SC2086
        apt-get install -y -qq --no-install-recommends $missing
    else
        echo "Missing packages. Run as root:"
        echo "  apt-get update && apt-get install -y$missing"
        exit 1
    fi
}

# Jobs for the build and the tests: every processor this process may run
# on, or $Z44_JOBS (scripts/loaded.sh sets it above the processors it
# leaves, as on a machine shared with other work).
z44_jobs() {
    if [ -n "${Z44_JOBS:-}" ]; then
        echo "$Z44_JOBS"
    else
        nproc 2>/dev/null || echo 2
    fi
}

# The first two processors this process may run on, as a taskset list
# ("0,1"; "3" where only one is allowed); nothing, and a failure, without
# taskset.
z44_two_cpus() {
    command -v taskset >/dev/null || return 1
    local allowed first="" second="" part low high cpu
    allowed=$(taskset -pc $$ 2>/dev/null | sed 's/.*: *//') || return 1
    for part in ${allowed//,/ }; do
        low=${part%-*}
        high=${part#*-}
        for ((cpu = low; cpu <= high; cpu++)); do
            if [ -z "$first" ]; then
                first=$cpu
            else
                second=$cpu
                break 2
            fi
        done
    done
    [ -n "$first" ] || return 1
    echo "$first${second:+,$second}"
}
