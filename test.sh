#!/usr/bin/env bash
# Sets up, builds the ci preset (sanitizers, -Werror) and runs every test; prints how
# long it took at the end, so that a slower build or test run shows at once.
# Each stage is a function, called in order at the end.
set -euo pipefail
cd "$(dirname "$0")"
start=$SECONDS
report_time() {
  local rc=$? elapsed=$((SECONDS - start))
  printf 'test.sh: %s after %d min %02d s\n' "$([ $rc -eq 0 ] && echo passed || echo FAILED)" \
    $((elapsed / 60)) $((elapsed % 60))
}
trap report_time EXIT

# The packages the build and the tests need.
setup() {
  tools/setup.sh
}

# The layout gate: every tracked source laid out as .clang-format asks (tools/check-format.sh
# --all). Off until the tree's one whole reformat: tools/reformat-tree.sh makes that commit and
# turns the gate on.
format_gate=on
check_format() {
  if [ "$format_gate" = on ]; then
    tools/check-format.sh --all
  fi
}

# The fault checks of .clang-tidy on the .cpp files changed since the merge base with main,
# committed or not (tools/check-format.sh --tidy; KESTRAVA_FORMAT_BASE names another base):
# a finding fails the run. The whole tree takes about 50 minutes of two cores (3.5 s of CPU a
# file), so only the changed files are checked.
check_tidy() {
  tools/check-format.sh --tidy
}

# How many compilations ccache has answered from the cache and how many it has compiled,
# summed over the cache's counters: the difference of two calls is one build's share (and that
# of any other build on the same cache meanwhile).
ccache_counts() {
  if command -v ccache >/dev/null; then
    ccache --print-stats | awk '$1 ~ /^(direct|preprocessed)_cache_hit$/ { hit += $2 }
      $1 == "cache_miss" { miss = $2 } END { print hit + 0, miss + 0 }'
  else
    echo 0 0
  fi
}

# The ci preset: AddressSanitizer, UndefinedBehaviorSanitizer and the ThreadSanitizer suites.
build_ci() {
  local before after
  before=$(ccache_counts)
  cmake --preset ci
  cmake --build --preset ci
  after=$(ccache_counts)
  echo "$before $after" | awk '{ hit = $3 - $1; miss = $4 - $2
    if (hit + miss > 0) printf "test.sh: ccache: %d of %d compilations from the cache (%.1f %%)\n",
      hit, hit + miss, 100 * hit / (hit + miss) }'
}

# The program a user runs, which the play tests (label play) drive on an X server of their own,
# built as ./run.sh builds it (tools/build-release.sh: its training build, the training run and
# the release build from its counts). Neither build prints a warning: a line with "warning:"
# fails it (ccache repeats a cached compilation's warnings, so each compiled file is seen).
build_release() {
  local log=build/release/build.log
  mkdir -p build/release
  tools/build-release.sh 2>&1 | tee "$log"
  if grep -q 'warning:' "$log"; then
    echo "test.sh: the release build printed warnings (see $log)"
    return 1
  fi
}

# Every CTest entry of the ci build: each test executable in a few GoogleTest shards.
test_ci() (
  export KESTRAVA_HEADLESS=1
  export SDL_VIDEODRIVER=offscreen
  # Settings the client keeps for the user (registry values) go to a scratch folder.
  export XDG_CONFIG_HOME="$PWD/build/ci/test-config"
  mkdir -p "$XDG_CONFIG_HOME"
  # The allocator keeps the memory it frees instead of handing it back to the system every few
  # seconds: each such release is a round of madvise calls whose page-table flushes stop the
  # calling thread for 50-250 ms on a virtual machine, in the middle of whatever it allocates
  # (seen in the timed frames of the hostile cases: a chat line read in 111 ms).
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:allocator_release_to_os_interval_ms=-1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  cd build/ci
  # A slot more than the cores: the two plays run at the same time from the start, paced by
  # their input rather than by the cores, and on two cores the other entries would otherwise wait
  # for a play to end.
  if ! ctest --output-on-failure -j"$(($(nproc) + 1))" --timeout 300; then
    failure_summary Testing/Temporary/LastTest.log
    return 1
  fi
)

# The failed cases and their messages, last, where a reader of the run's tail sees them: ctest's
# output of a failed entry can be thousands of lines long, and the failure sits in its middle.
failure_summary() {
  echo "test.sh: what failed (from $1):"
  awk '/^[0-9]+\/[0-9]+ Test: / { entry = $3 }
    /^\[  FAILED  \] [A-Za-z]/ && !/listed below/ { print "  " entry ": " $0; next }
    /: Failure$/ || /ERROR: [A-Za-z]*Sanitizer/ || /FAILED: / || /^hostile: / || /runtime error:/ { print "  " entry ": " $0; more = 6; next }
    more > 0 { print "  " entry ":   " $0; more-- }' "$1" | head -n 300
}

# The stages named on the command line (./test.sh check_format check_tidy), or all of them.
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(setup check_format check_tidy build_ci build_release test_ci)
for stage in "${stages[@]}"; do
  case $stage in
  setup | check_format | check_tidy | build_ci | build_release | test_ci) "$stage" ;;
  *)
    echo "test.sh: no stage $stage (setup, check_format, check_tidy, build_ci, build_release, test_ci)" >&2
    exit 2
    ;;
  esac
done
