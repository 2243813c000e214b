#!/usr/bin/env bash
# Runs test executables of a build whole, each in one process with its tests
# in a shuffled order (GoogleTest's --gtest_shuffle), several at once: a test
# that leans on what another left behind fails here, where ctest's one
# process per test hides it. The executables are those named below (or in
# $Z44_SHUFFLE_TESTS, "all" for every one): each joins the list once its
# tests set up and clear what they use. The seed is printed;
# Z44_SHUFFLE_SEED=N repeats an order; Z44_SHUFFLE_JOBS=N runs N at once
# (default: one per processor).
# Usage: scripts/shuffle.sh BUILD-DIR [RUNNER...]
set -uo pipefail
build=$1
shift
tests=${Z44_SHUFFLE_TESTS:-"test_library_3deffects test_library_3dframe test_library_3dvisual test_library_3dworld
    test_library_animplay test_library_config test_library_debug test_library_gfxinit test_library_graphics test_library_mapview test_library_maths
    test_library_network test_library_os test_library_system test_library_terrlos test_library_ui
    test_platform_audio test_platform_board test_platform_host test_platform_movie test_platform_serial test_source_apnet test_source_avionics test_source_cockpit_frames test_source_debrief test_source_drone
    test_source_flight test_source_gameplay test_source_groundwar test_source_ils test_source_maps test_source_missions test_source_models test_source_msgline
    test_source_radar test_source_radarscan test_library_sound test_source_sound test_source_warmodel test_source_warnings
    test_source test_source_weapons test_tools test_tools_datakit test_tools_moviemaker test_tools_terrainshot"}
seed=${Z44_SHUFFLE_SEED:-$(( $(date +%s) % 99999 + 1 ))}
jobs=${Z44_SHUFFLE_JOBS:-$(nproc 2>/dev/null || echo 2)}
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
        if "$@" "$0" --gtest_shuffle --gtest_random_seed="$seed" > "$logs/$name.log" 2>&1; then
            echo "  passed: $name"
        else
            echo "  FAILED: $name (see $logs/$name.log)"
            exit 1
        fi' {} "$seed" "$logs" "$@"
