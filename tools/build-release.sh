#!/usr/bin/env bash
# Builds the release program (the release preset, build/release) optimised from a profile of
# its own frames. The training preset (build/training) builds the world-frame bench with code
# that counts its branches and calls; that program plays the sample world's frames with 0, 200
# and 500 characters in sight on the null device and with 0 and 200 on the OpenGL device, and
# the release build compiles from its counts. The training runs again only when its program
# changed. The counts are kept in a folder named after their hash, so the release build compiles
# again exactly when they changed.
# The training run's own output goes to build/training/training.log.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset training
cmake --build --preset training

trainer=build/training/bench/bench_WorldFrame
counts=build/training/profile
log=build/training/training.log
if [ ! -e "$counts/trained" ] || [ "$trainer" -nt "$counts/trained" ]; then
  echo "build-release.sh: the training run plays the world's frames (its log: $log)"
  rm -rf "$counts"
  if ! "$trainer" --world_sequence=0,200,500 >"$log" 2>&1; then
    echo "build-release.sh: the training run failed; the end of its log ($log):" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
  # A machine whose OpenGL the offscreen window cannot reach still gets the null device's counts.
  if ! "$trainer" --world_device=gl --world_sequence=0,200 >>"$log" 2>&1; then
    echo "build-release.sh: the training run on the OpenGL device failed (see $log): the release" \
      "build is optimised from the null device's run alone" >&2
  fi
  touch "$counts/trained"
fi

id=$(find "$counts" -name "*.gcda" -print0 | LC_ALL=C sort -z | xargs -0 cat | sha256sum | cut -c1-16)
profile=$PWD/build/release/profile/$id
if [ ! -d "$profile" ]; then
  rm -rf build/release/profile
  mkdir -p "$profile"
  cp "$counts"/*.gcda "$profile"/
fi
cmake --preset release -DKESTRAVA_PROFILE=use -DKESTRAVA_PROFILE_DIR="$profile"
cmake --build --preset release
