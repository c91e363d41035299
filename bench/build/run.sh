#!/usr/bin/env bash
# CI's run (scripts/test.sh: setup, build, every test, the sanitizer step) in a clean
# copy of the tree with an empty compiler cache on two cores, then a rebuild after an
# edit of one page's C++ file; the same for the baseline tree (the build before its
# speed-ups, bench/build/baseline_ref), in the same run, on the same cores.
#
#   KIVOREL_BENCH_CORES=0,1 bench/build/run.sh [--no-baseline] [--baseline-only]
#                            [--baseline-ref REF] [--current-ref REF] [--keep]
#
# The tree measured is the working tree (tracked and new files, not ignored ones),
# or with --current-ref the commit REF names when its measurement starts.
# Copies, build folders and compiler caches live under KIVOREL_BENCH_WORK
# (default /tmp/kivorel-build-bench) and are removed at the end unless --keep.
# Logs stay in that folder as NAME.log, with the build's NAME.ninja_log and
# NAME-asan.ninja_log. Prints its figures last.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cores="${KIVOREL_BENCH_CORES:-0,1}"
work="${KIVOREL_BENCH_WORK:-/tmp/kivorel-build-bench}"
baseline_ref=$(sed -n '/^[0-9a-f]\{7,\}/{p;q}' "$here/baseline_ref")
current_ref="" run_baseline=1 run_current=1 keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --no-baseline) run_baseline=0 ;;
    --baseline-only) run_current=0 ;;
    --baseline-ref) baseline_ref="$2"; shift ;;
    --current-ref) current_ref="$2"; shift ;;
    --keep) keep=1 ;;
    *) echo "usage: $0 [--no-baseline] [--baseline-only] [--baseline-ref REF] [--current-ref REF] [--keep]" >&2
       exit 2 ;;
  esac
  shift
done
# The page file edited for the rebuild; it exists in both trees.
edited="src/details/title/details_page_controller.cpp"

mkdir -p "$work"
rm -rf "${work:?}"/tree-* "${work:?}"/ccache-*

# copy NAME: the tree to measure into $work/tree-NAME.
copy_tree() {
  local name=$1 dest="$work/tree-$1"
  mkdir -p "$dest"
  if [ "$name" = baseline ]; then
    git -C "$root" archive "$baseline_ref" | tar -x -C "$dest"
  elif [ -n "$current_ref" ]; then
    echo "build bench: current is $(git -C "$root" rev-parse "$current_ref")" >&2
    git -C "$root" archive "$current_ref" | tar -x -C "$dest"
  else
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
      tar --null -T - --ignore-failed-read -c 2>/dev/null) | tar -x -C "$dest"
  fi
  # The npm assets as setup.sh leaves them (it runs npm ci only when they are stale).
  cp -r "$root/node_modules" "$dest/node_modules"
}

now() { date +%s.%N; }

# measure NAME: prints "TOTAL_SECONDS INCREMENTAL_SECONDS PASSED" (PASSED: 1 or 0).
measure() {
  local name=$1 tree="$work/tree-$1" log="$work/$1.log" start end total inc passed=1
  copy_tree "$name"
  export CCACHE_DIR="$work/ccache-$name"
  mkdir -p "$CCACHE_DIR"
  unset KIVOREL_BUILD_DIR KIVOREL_ASAN_BUILD_DIR KIVOREL_JOBS
  echo "build bench: $name: scripts/test.sh on cores $cores, log $log" >&2
  start=$(now)
  if ! (cd "$tree" && taskset -c "$cores" scripts/test.sh) >"$log" 2>&1; then
    echo "build bench: $name: scripts/test.sh failed, see $log" >&2
    passed=0
  fi
  end=$(now)
  total=$(echo "$end - $start" | bc)
  # Where the time went: start and end of every build step, for ninja's own log readers.
  # The test run builds build-test/; a tree from before the test flavour, build/.
  local tests_build="$tree/build-test"
  [ -d "$tests_build" ] || tests_build="$tree/build"
  cp "$tests_build/.ninja_log" "$work/$name.ninja_log" 2>/dev/null || true
  cp "$tree/build-asan/.ninja_log" "$work/$name-asan.ninja_log" 2>/dev/null || true
  printf '\n// edited by the build bench\n' >>"$tree/$edited"
  start=$(now)
  # What the test run builds, in its own folder (a tree whose build script builds
  # everything ignores the targets).
  local rebuild=scripts/build.sh
  [ "$tests_build" = "$tree/build" ] || rebuild=scripts/build-tests.sh
  (cd "$tree" && KIVOREL_BUILD_TARGETS=all taskset -c "$cores" $rebuild) >>"$log" 2>&1 || passed=0
  end=$(now)
  inc=$(echo "$end - $start" | bc)
  echo "build bench: $name: $total s clean run, $inc s rebuild" >&2
  echo "$total $inc $passed"
}

status=0
base_total="" base_inc="" base_ok="" cur_total="" cur_inc="" cur_ok=""
if [ $run_baseline = 1 ]; then
  read -r base_total base_inc base_ok < <(measure baseline) || true
  [ "$base_ok" = 1 ] || status=1
fi
if [ $run_current = 1 ]; then
  read -r cur_total cur_inc cur_ok < <(measure current) || true
  [ "$cur_ok" = 1 ] || status=1
fi
if [ $keep = 0 ]; then
  rm -rf "${work:?}"/tree-* "${work:?}"/ccache-*
fi

echo "machine: $(nproc --all) cores, measured on cores $cores; other work may run on the rest"
minutes() { echo "scale=2; $1 / 60" | bc; }
verdict() { [ "$1" = 1 ] && echo "every test passed" || echo "FAILED, see the log"; }
if [ -n "$base_total" ]; then
  echo "baseline ($baseline_ref): clean run $(minutes "$base_total") min, rebuild after one page edit" \
    "${base_inc%.*} s, $(verdict "$base_ok")"
fi
if [ -n "$cur_total" ]; then
  echo "current: clean run $(minutes "$cur_total") min, rebuild after one page edit ${cur_inc%.*} s, $(verdict "$cur_ok")"
fi
if [ -n "$base_total" ]; then
  echo "baseline_clean_build_and_tests_minutes: $(minutes "$base_total")"
  echo "baseline_incremental_build_seconds: $(printf '%.1f' "$base_inc")"
fi
if [ -n "$cur_total" ]; then
  echo "clean_build_and_tests_minutes: $(minutes "$cur_total") (goal <= 20)"
  if [ -n "$base_inc" ]; then
    echo "incremental_build_seconds: $(printf '%.1f' "$cur_inc") (goal <= $(printf '%.1f' "$base_inc"))"
  else
    echo "incremental_build_seconds: $(printf '%.1f' "$cur_inc")"
  fi
fi
exit $status
