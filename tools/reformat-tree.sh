#!/usr/bin/env bash
# The tree's one whole reformat, run once on a clean checkout of main:
#   1. lays out every tracked source that .clang-format would lay out otherwise and checks that
#      only white space changed (tools/check-format.sh --all --fix), and commits that;
#   2. lists the commit in .git-blame-ignore-revs, which `git blame` then skips (the setting
#      blame.ignoreRevsFile is made in this clone; other clones run
#      `git config blame.ignoreRevsFile .git-blame-ignore-revs`);
#   3. turns on the layout gate of test.sh (format_gate=on) and commits 2 and 3.
# ./test.sh afterwards builds and runs everything on the laid-out tree.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git diff --quiet || ! git diff --cached --quiet; then
  echo "reformat-tree: the checkout has changes; commit or stash them first" >&2
  exit 2
fi
if ! grep -q '^format_gate=off$' test.sh; then
  echo "reformat-tree: test.sh has no format_gate=off line (done already?)" >&2
  exit 2
fi
status=0
tools/check-format.sh --all --fix || status=$?
if [ $status -ne 0 ]; then
  echo "reformat-tree: the layout is not whole (see above); nothing committed" >&2
  exit $status
fi
if git diff --quiet; then
  echo "reformat-tree: every source was laid out already"
else
  git commit -q -a -m "Every source laid out by clang-format as .clang-format asks (white space only)"
  {
    echo "# Every source laid out by clang-format (white space only)"
    git rev-parse HEAD
  } >>.git-blame-ignore-revs
fi
git config blame.ignoreRevsFile .git-blame-ignore-revs
sed -i 's/^format_gate=off$/format_gate=on/' test.sh
git add test.sh
[ -f .git-blame-ignore-revs ] && git add .git-blame-ignore-revs
git commit -q -m "test.sh: the layout gate is on; git blame skips the whole-tree layout commit"
git log --oneline -2
