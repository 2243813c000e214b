#!/usr/bin/env bash
# Builds the release build and the sample data, then starts the game in
# ./run-data (its preferences, logs and screen shots live there) with the
# sample data as its CD: in a window when a display is available, headless
# otherwise. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
z44_setup_packages

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZ44_TESTS=OFF -DZ44_BENCH=OFF
cmake --build "$build" -j "$(z44_jobs)"

mkdir -p run-data
cd run-data
# A first run has no preferences, and the game's defaults leave speech, music
# and sound effects off until the preferences screen turns them on: start the
# player with them on. An existing prefs.cfg is never touched.
if [ ! -e prefs.cfg ]; then
    printf 'Sound effects=1\r\nSound Speech=1\r\nSound Music=1\r\n' > prefs.cfg
fi
export Z44_CD="$PWD/../$build/cd"
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    args=(--headless "${args[@]}")
fi
exec "../$build/program/z44" "${args[@]}"
