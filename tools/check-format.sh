#!/usr/bin/env bash
# The layout gate: clang-format --dry-run -Werror with the project's .clang-format over C and
# C++ sources; exits 1 when a file is not laid out as clang-format would lay it out.
#
#   tools/check-format.sh                 the sources changed since the merge base with main
#                                         (KESTRAVA_FORMAT_BASE names another base), committed or not
#   tools/check-format.sh --all           every tracked source
#   tools/check-format.sh FILE...         the files named
#   tools/check-format.sh --tidy [...]    clang-tidy (.clang-tidy) on the .cpp files of the list
#                                         too, with the compile commands of build/tidy (configured
#                                         here when missing: each file alone, no build needed)
#   tools/check-format.sh --fix [...]     lays out the files of the list that are not laid out
#                                         (clang-format -i) and then checks that only white space
#                                         changed in them (spaces, tabs, line breaks and the
#                                         backslashes that continue a macro); exits 1 otherwise
#
# Without --fix only the layout is checked; nothing is rewritten.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
style="--style=file:$root/.clang-format"
source_globs=('*.cpp' '*.h' '*.hpp' '*.c' '*.cc' '*.cxx' '*.inl')

tidy=0
fix=0
all=0
files=()
for arg in "$@"; do
  case $arg in
  --tidy) tidy=1 ;;
  --all) all=1 ;;
  --fix) fix=1 ;;
  -h | --help)
    sed -n '2,16p' "$0"
    exit 0
    ;;
  -*)
    echo "check-format: unknown option $arg" >&2
    exit 2
    ;;
  *) files+=("$arg") ;;
  esac
done

is_source() {
  case $1 in
  *.cpp | *.h | *.hpp | *.c | *.cc | *.cxx | *.inl) return 0 ;;
  *) return 1 ;;
  esac
}

if [ $all -eq 1 ]; then
  mapfile -d '' files < <(git -C "$root" ls-files -z -- "${source_globs[@]}")
  files=("${files[@]/#/$root/}")
elif [ ${#files[@]} -eq 0 ]; then
  base=${KESTRAVA_FORMAT_BASE:-main}
  if ! merge_base=$(git -C "$root" merge-base HEAD "$base" 2>/dev/null); then
    echo "check-format: no merge base with $base; name the files or use --all" >&2
    exit 2
  fi
  mapfile -t files < <({
    git -C "$root" diff --name-only --diff-filter=d "$merge_base" -- "${source_globs[@]}"
    git -C "$root" ls-files --others --exclude-standard -- "${source_globs[@]}"
  } | sort -u)
  files=("${files[@]/#/$root/}")
fi

checked=()
for f in "${files[@]}"; do
  if [ ! -f "$f" ]; then
    echo "check-format: $f: no such file" >&2
    exit 2
  fi
  is_source "$f" && checked+=("$f")
done
if [ ${#checked[@]} -eq 0 ]; then
  echo "check-format: no source to check"
  exit 0
fi

status=0
# The files of the arguments that clang-format would lay out otherwise, one a line. Each batch
# writes its findings to a file of its own, so that the lines of parallel batches never mix;
# anything else clang-format says (a file it cannot take) is shown and fails the check.
list_misformatted() {
  local out
  out=$(mktemp -d)
  printf '%s\0' "$@" | xargs -0 -n 50 -P 3 sh -c \
    'dir=$1 style=$2; shift 2; clang-format "$style" --dry-run -Werror "$@" >/dev/null 2>"$(mktemp -p "$dir")"' \
    sh "$out" "$style" || true
  if grep -hE '^(Error|error|clang-format:)|^[^ ]+:[0-9]+:[0-9]+: error: ' "$out"/* |
    grep -v ': error: code should be clang-formatted' >&2; then
    rm -rf "$out"
    echo "check-format: clang-format could not check every file" >&2
    exit 2
  fi
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$out"/* | sort -u
  rm -rf "$out"
}

misformatted=$(list_misformatted "${checked[@]}")
# The text of a file without white space and macro line continuations: what the compiler reads
# apart from line numbers. clang-format with this project's settings (no include sorting, no
# comment reflow, no string breaking) changes nothing else.
tokens() {
  sed -e ':a' -e '/\\$/N; s/\\\n//; ta' "$1" | tr -d ' \t\n\r\f\v'
}

if [ -n "$misformatted" ] && [ $fix -eq 1 ]; then
  mapfile -t fixing <<<"$misformatted"
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  for f in "${fixing[@]}"; do
    cp "$f" "$scratch/$(printf '%s' "$f" | tr '/' '_')"
  done
  # A second pass lays out what the first one's line breaks brought up (clang-format is not
  # always done in one).
  todo=("${fixing[@]}")
  for pass in 1 2 3; do
    printf '%s\0' "${todo[@]}" | xargs -0 -n 50 -P 3 clang-format "$style" -i
    mapfile -t todo < <(list_misformatted "${todo[@]}")
    [ ${#todo[@]} -eq 0 ] && break
  done
  changed=0
  for f in "${fixing[@]}"; do
    before="$scratch/$(printf '%s' "$f" | tr '/' '_')"
    if [ "$(tokens "$before")" != "$(tokens "$f")" ]; then
      echo "check-format: more than white space changed in $f; put back from $before"
      changed=1
    fi
  done
  if [ $changed -ne 0 ]; then
    trap - EXIT
    echo "check-format: the layout changed more than white space (originals kept in $scratch)"
    exit 1
  fi
  echo "check-format: laid out ${#fixing[@]} files; only white space changed"
  misformatted=$(list_misformatted "${fixing[@]}")
fi

if [ -n "$misformatted" ]; then
  count=$(printf '%s\n' "$misformatted" | wc -l)
  printf '%s\n' "$misformatted" | sed 's/^/check-format: not clang-formatted: /'
  echo "check-format: $count of ${#checked[@]} files are not laid out as .clang-format asks" \
    "(clang-format -i FILE lays one out)"
  status=1
else
  echo "check-format: ${#checked[@]} files laid out as .clang-format asks"
fi

if [ $tidy -eq 1 ]; then
  units=()
  for f in "${checked[@]}"; do
    case $f in *.cpp | *.cc | *.cxx | *.c) units+=("$f") ;; esac
  done
  if [ ${#units[@]} -gt 0 ]; then
    tidy_dir="$root/build/tidy"
    # clang's own flags, with the benchmarks and the fuzz targets, so that every tracked .cpp
    # has its compile command; a build folder configured otherwise is configured again (from a
    # fresh cache: the compiler changes).
    if [ ! -f "$tidy_dir/compile_commands.json" ] ||
      ! grep -q '^KESTRAVA_FUZZ:BOOL=ON' "$tidy_dir/CMakeCache.txt" 2>/dev/null; then
      rm -rf "$tidy_dir/CMakeCache.txt" "$tidy_dir/CMakeFiles"
      cmake -S "$root" -B "$tidy_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKESTRAVA_BENCH=ON -DKESTRAVA_FUZZ=ON \
        -DKESTRAVA_UNITY=OFF -DKESTRAVA_PCH=OFF >/dev/null
    fi
    if ! printf '%s\0' "${units[@]}" | xargs -0 -n 8 -P 3 clang-tidy -p "$tidy_dir" --quiet --warnings-as-errors='*' \
      >"$tidy_dir/check-tidy.log" 2>&1; then
      grep -E ': (error|warning):' "$tidy_dir/check-tidy.log" || cat "$tidy_dir/check-tidy.log"
      faulty=$(grep -oE '^[^ :]+:[0-9]+:[0-9]+: (error|warning):' "$tidy_dir/check-tidy.log" | cut -d: -f1 | sort -u | wc -l)
      echo "check-format: clang-tidy found faults in $faulty of ${#units[@]} sources (log: $tidy_dir/check-tidy.log)"
      status=1
    else
      echo "check-format: clang-tidy passed ${#units[@]} sources"
    fi
  fi
fi
exit $status
