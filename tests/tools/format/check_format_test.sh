#!/usr/bin/env bash
# The layout gate on scratch files: a file laid out as .clang-format asks passes, a misformatted
# one fails and is named, a list with both fails, a missing file is an error, and --tidy reports
# a fault its checks know. Exit 77 (skipped) without clang-format.
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
gate="$root/tools/check-format.sh"
command -v clang-format >/dev/null || exit 77
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

cat >"$scratch/Tidy.cpp" <<'SRC'
int Twice(int value)
{
    return 2 * value;
}
SRC
cat >"$scratch/Untidy.cpp" <<'SRC'
int  Twice( int value ) { return 2*value; }
SRC
# Each case: what it shows, the exit status wanted, a text the output must hold, the arguments.
run_case() {
  local what=$1 want=$2 needle=$3
  shift 3
  local out status
  out=$("$gate" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$needle" <<<"$out"; then
    echo "FAILED: $what: exit $status (wanted $want), output:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}
run_case "a laid-out file passes" 0 "1 files laid out" "$scratch/Tidy.cpp"
run_case "a misformatted file fails and is named" 1 "not clang-formatted: $scratch/Untidy.cpp" "$scratch/Untidy.cpp"
run_case "one misformatted file of two fails the list" 1 "1 of 2 files" "$scratch/Tidy.cpp" "$scratch/Untidy.cpp"
run_case "a missing file is an error, not a pass" 2 "no such file" "$scratch/Missing.cpp"
run_case "files that are not sources are left alone" 0 "no source to check" "$root/DEVELOPERS.md"

# A header clang-format takes for Objective-C (it names UIImage) is checked as C++ too.
cat >"$scratch/Picture.h" <<'SRC'
class UIImage;
struct SPicture { UIImage*  image; };
SRC
run_case "a header that looks like Objective-C is checked" 1 "not clang-formatted: $scratch/Picture.h" "$scratch/Picture.h"

# --fix lays out the misformatted file of the list, checks that only white space changed and
# then passes; the laid-out file passes the check.
cp "$scratch/Untidy.cpp" "$scratch/Fixed.cpp"
run_case "--fix lays out a file, white space only" 0 "laid out 1 files; only white space changed" --fix \
  "$scratch/Tidy.cpp" "$scratch/Fixed.cpp"
run_case "the laid-out file passes" 0 "1 files laid out" "$scratch/Fixed.cpp"

if command -v clang-tidy >/dev/null && [ -f "$root/build/tidy/compile_commands.json" ]; then
  # A use after move, in a file of the tree's own folder so that the compile commands of
  # build/tidy give its flags.
  moved="$root/build/tidy/ScratchUseAfterMove.cpp"
  cat >"$moved" <<'SRC'
#include <string>
#include <utility>

std::string TakeTwice(std::string text)
{
    std::string first = std::move(text);
    return first + text;
}
SRC
  run_case "clang-tidy reports a use after move" 1 "bugprone-use-after-move" --tidy "$moved"
  rm -f "$moved"
fi
[ "$failures" -eq 0 ]
