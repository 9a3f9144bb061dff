#!/usr/bin/env bash
# Sets up, builds the ci preset (sanitizers, -Werror) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake --preset ci
cmake --build --preset ci
export KESTRAVA_HEADLESS=1
export SDL_VIDEODRIVER=offscreen
# Settings the client keeps for the user (registry values) go to a scratch folder.
export XDG_CONFIG_HOME="$PWD/build/ci/test-config"
mkdir -p "$XDG_CONFIG_HOME"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd build/ci
ctest --output-on-failure -j"$(nproc)" --timeout 300
