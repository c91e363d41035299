#!/usr/bin/env bash
# The build's figures, each from a clean copy of the tree with an empty compiler cache
# (packages installed, as after scripts/setup.sh):
#   demo: scripts/demo.sh until the client's first frame (KIVOREL_REPORT_FIRST_FRAME), on
#     all cores (KIVOREL_BENCH_WIDE_CORES, default 0-7) and on two (KIVOREL_BENCH_CORES);
#   ci: .ci/run (setup, build, every test under the sanitizers) on the two cores, then a
#     rebuild after an edit of one page's C++ file; the same for the baseline tree (the
#     build before its speed-ups, bench/build/baseline_ref), in the same run, on the same cores;
#   soak: scripts/soak.sh 20 in the copy the ci phase built, on the two cores beside a compile.
#
#   KIVOREL_BENCH_CORES=0,1 bench/build/run.sh [--only demo|demo-two|ci|soak]... [--no-baseline]
#                            [--baseline-only] [--baseline-ref REF] [--current-ref REF] [--keep]
#
# The tree measured is the working tree (tracked and new files, not ignored ones),
# or with --current-ref the commit REF names when its measurement starts.
# Copies, build folders and compiler caches live under KIVOREL_BENCH_WORK
# (default /tmp/kivorel-build-bench) and are removed at the end unless --keep.
# Logs stay in that folder as NAME.log, with the build's NAME.ninja_log (and
# NAME-asan.ninja_log, for a tree with a sanitizer build of its own). The load average
# seen at the start and the end is printed beside the figures: other work on the same
# cores makes them longer. Prints its figures last.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cores="${KIVOREL_BENCH_CORES:-0,1}"
wide_cores="${KIVOREL_BENCH_WIDE_CORES:-0-$(($(nproc --all) - 1))}"
phases=""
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
    --only) phases="$phases $2"; shift ;;
    *) echo "usage: $0 [--only demo|demo-two|ci|soak]... [--no-baseline] [--baseline-only] [--baseline-ref REF] [--current-ref REF] [--keep]" >&2
       exit 2 ;;
  esac
  shift
done
[ -n "$phases" ] || phases="demo ci soak"
phase() { case " $phases " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }
# The baseline is measured with the ci phase only.
phase ci || run_baseline=0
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
  # -L: in a worktree node_modules is a link; a copied link would let set-up empty its target.
  cp -rL "$root/node_modules" "$dest/node_modules"
  # A repository like a fresh clone: the test command's layout check lists files through git.
  (cd "$dest" && git init -q && git add -A && git -c user.name=bench -c user.email=bench@localhost \
    commit -qm "tree measured by the build bench")
}

now() { date +%s.%N; }

# measure NAME: prints "TOTAL_SECONDS INCREMENTAL_SECONDS PASSED" (PASSED: 1 or 0).
measure() {
  local name=$1 tree="$work/tree-$1" log="$work/$1.log" start end total inc passed=1
  copy_tree "$name"
  export CCACHE_DIR="$work/ccache-$name"
  mkdir -p "$CCACHE_DIR"
  unset KIVOREL_BUILD_DIR KIVOREL_ASAN_BUILD_DIR KIVOREL_JOBS
  echo "build bench: $name: .ci/run on cores $cores, log $log" >&2
  start=$(now)
  if ! (cd "$tree" && taskset -c "$cores" .ci/run) >"$log" 2>&1; then
    echo "build bench: $name: .ci/run failed, see $log" >&2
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

# measure_demo NAME CORES: prints "SECONDS_TO_FIRST_FRAME PASSED": scripts/demo.sh in a
# fresh copy, under a display and a D-Bus session of its own, until the client's first frame.
measure_demo() {
  local name=$1 on=$2 tree="$work/tree-$1" log="$work/$1.log" start seen="" pid
  copy_tree "$name"
  export CCACHE_DIR="$work/ccache-$name"
  mkdir -p "$CCACHE_DIR"
  unset KIVOREL_BUILD_DIR KIVOREL_DEMO_BUILD_DIR KIVOREL_JOBS
  echo "build bench: $name: scripts/demo.sh on cores $on, log $log" >&2
  start=$(now)
  (cd "$tree" && KIVOREL_REPORT_FIRST_FRAME=1 taskset -c "$on" xvfb-run -a \
    -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" dbus-run-session -- scripts/in-session.sh \
    scripts/demo.sh) >"$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if grep -q '^FIRST_FRAME' "$log"; then
      seen=$(now)
      break
    fi
    sleep 0.5
  done
  wait "$pid" 2>/dev/null || true
  [ -n "$seen" ] || { grep -q '^FIRST_FRAME' "$log" && seen=$(now); }
  if [ -z "$seen" ]; then
    echo "build bench: $name: no first frame, see $log" >&2
    echo "0 0"
    return
  fi
  echo "build bench: $name: first frame after $(echo "$seen - $start" | bc) s" >&2
  echo "$(echo "$seen - $start" | bc) 1"
}

load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
status=0
base_total="" base_inc="" base_ok="" cur_total="" cur_inc="" cur_ok=""
demo_wide="" demo_wide_ok="" demo_narrow="" demo_narrow_ok="" soak_passed=""
if phase demo; then
  read -r demo_wide demo_wide_ok < <(measure_demo demo-wide "$wide_cores") || true
  [ "$demo_wide_ok" = 1 ] || status=1
fi
if phase demo || phase demo-two; then
  read -r demo_narrow demo_narrow_ok < <(measure_demo demo-narrow "$cores") || true
  [ "$demo_narrow_ok" = 1 ] || status=1
  [ $keep = 1 ] || rm -rf "${work:?}"/tree-demo-* "${work:?}"/ccache-demo-*
fi
if [ $run_baseline = 1 ]; then
  read -r base_total base_inc base_ok < <(measure baseline) || true
  [ "$base_ok" = 1 ] || status=1
fi
if phase ci && [ $run_current = 1 ]; then
  read -r cur_total cur_inc cur_ok < <(measure current) || true
  [ "$cur_ok" = 1 ] || status=1
fi
if phase soak; then
  # In the copy the ci phase built (or a new one), its compiler cache kept.
  [ -d "$work/tree-current" ] || copy_tree current
  export CCACHE_DIR="$work/ccache-current"
  mkdir -p "$CCACHE_DIR"
  echo "build bench: soak: scripts/soak.sh 20 on cores $cores, log $work/soak.log" >&2
  (cd "$work/tree-current" && KIVOREL_SOAK_CORES="$cores" scripts/soak.sh 20) >"$work/soak.log" 2>&1 || status=1
  soak_passed=$(sed -n 's/^soak: \([0-9]*\) of 20 runs passed.*/\1/p' "$work/soak.log")
  [ -n "$soak_passed" ] || soak_passed=0
fi
load_at_end=$(cut -d' ' -f1-3 /proc/loadavg)
if [ $keep = 0 ]; then
  rm -rf "${work:?}"/tree-* "${work:?}"/ccache-*
fi

echo "machine: $(nproc --all) cores, two-core figures on cores $cores, all-core ones on $wide_cores;" \
  "load average $load_at_start at the start, $load_at_end at the end"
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
[ -z "$demo_wide" ] || echo "demo_first_window_minutes_all_cores: $(minutes "$demo_wide") (goal <= 5)"
[ -z "$demo_narrow" ] || echo "demo_first_window_minutes_two_cores: $(minutes "$demo_narrow") (goal <= 12)"
if [ -n "$soak_passed" ]; then
  echo "soak_failed_runs_of_20: $((20 - soak_passed)) (goal <= 0)"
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
