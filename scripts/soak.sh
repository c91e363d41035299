#!/usr/bin/env bash
# Runs the window tests (CTest label gui) N times on two cores while a compile keeps
# those same cores busy, and prints how many runs passed. A test that leans on time
# rather than on what it waits for fails here first.
#
#   scripts/soak.sh N        (default 10)
#
# KIVOREL_SOAK_CORES: the cores (default 0,1); KIVOREL_SOAK_LOAD: compiles kept running
# beside the tests (default 2); KIVOREL_TEST_BUILD_DIR: the test build (default build-test/,
# built first by scripts/build-tests.sh, the targets KIVOREL_SOAK_BUILD_TARGETS, default all).
# Extra arguments after N go to ctest.
# Each failed run's output stays in $KIVOREL_SOAK_LOGS (default /tmp/kivorel-soak).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs="${1:-10}"
shift || true
cores="${KIVOREL_SOAK_CORES:-0,1}"
load="${KIVOREL_SOAK_LOAD:-2}"
logs="${KIVOREL_SOAK_LOGS:-/tmp/kivorel-soak}"
build="${KIVOREL_TEST_BUILD_DIR:-$root/build-test}"
KIVOREL_BUILD_TARGETS="${KIVOREL_SOAK_BUILD_TARGETS:-all}" scripts/build-tests.sh >/dev/null
mkdir -p "$logs"
rm -f "$logs"/run-*.log

# The load: one of the build's own heaviest compiles (a batch of the shell's window
# tests), run again and again without the compiler cache, on the tests' cores.
command=$(python3 - "$build/compile_commands.json" <<'PY'
import json, shlex, sys
entries = json.load(open(sys.argv[1]))
pick = [e for e in entries if "shell_gui_tests.dir/Unity/" in e["file"]] or entries
e = pick[0]
args = shlex.split(e["command"])
if "ccache" in args[0]:
    args = args[1:]
out = args.index("-o")
args[out + 1] = "/dev/null"
# No dependency file: the build's own must not be overwritten.
cleaned, skip = [], False
for a in args:
    if skip:
        skip = False
        continue
    if a in ("-MD", "-MMD"):
        continue
    if a in ("-MF", "-MT", "-MQ"):
        skip = True
        continue
    cleaned.append(a)
print("cd " + shlex.quote(e["directory"]) + " && " + " ".join(shlex.quote(a) for a in cleaned))
PY
)
loaders=()
stop_load() {
  for p in "${loaders[@]}"; do
    kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true
  done
}
trap stop_load EXIT
for _ in $(seq "$load"); do
  setsid taskset -c "$cores" bash -c "while :; do $command >/dev/null 2>&1 || sleep 1; done" &
  loaders+=($!)
done

passed=0
for run in $(seq "$runs"); do
  log="$logs/run-$run.log"
  if (cd "$build" && taskset -c "$cores" xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" \
      dbus-run-session -- "$root/scripts/in-session.sh" \
      ctest --output-on-failure --timeout 600 -j 2 -L gui "$@") >"$log" 2>&1; then
    passed=$((passed + 1))
    rm -f "$log"
    echo "soak: run $run passed"
  else
    echo "soak: run $run FAILED ($log):"
    grep -E '^\s*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)' "$log" | sed 's/^/  /' || true
  fi
done
echo "soak: $passed of $runs runs passed (window tests on cores $cores beside $load compiles)"
[ "$passed" = "$runs" ]
