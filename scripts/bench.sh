#!/usr/bin/env bash
# Builds every bench into build/ (optimised, scripts/build.sh) and runs each, one after
# another, as the tests run: on an X server of its own (scripts/own-display.sh), in a
# private D-Bus session with a Secret Service (scripts/in-session.sh). Each bench's
# output goes to build/bench-logs/NAME.log; at the end every figure is printed once
# more, one a line as `FIGURE: VALUE (goal <= LIMIT)`, each under its spread line.
# Exits 1 when a bench failed or a figure missed its goal.
#
#   scripts/bench.sh [NAME...]    only these benches (names of bench/ folders)
#   KIVOREL_BENCH_NO_BUILD=1      run what build/ holds, without building first
#
# bench/build (a cold CI build on two cores, about an hour) is not run here: see README.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build="${KIVOREL_BUILD_DIR:-$root/build}"
if [ -z "${KIVOREL_BENCH_NO_BUILD:-}" ]; then
  KIVOREL_BUILD_TARGETS="all benches" scripts/build.sh || { echo "bench.sh: the build failed" >&2; exit 1; }
fi

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for dir in bench/*/; do
    name=$(basename "$dir")
    [ "$name" = support ] || [ "$name" = build ] || names+=("$name")
  done
fi

logs="$build/bench-logs"
mkdir -p "$logs"
failed=()
for name in "${names[@]}"; do
  program="$build/bench/$name"
  if [ ! -x "$program" ]; then
    echo "== $name: not built" >&2
    failed+=("$name")
    continue
  fi
  echo "== $name"
  # The machine's load at the start, as the figures depend on it.
  echo "load: $(cut -d' ' -f1-3 /proc/loadavg)" >"$logs/$name.log"
  timeout 1800 scripts/own-display.sh dbus-run-session -- scripts/in-session.sh "$program" \
    >>"$logs/$name.log" 2>&1
  code=$?
  grep -E '^(spread of |[a-z0-9_]+: [-0-9.]+ \(goal (<=|>=) [-0-9.]+\)$)' "$logs/$name.log"
  if [ $code -ne 0 ]; then
    echo "== $name failed ($code); its last lines:" >&2
    tail -n 15 "$logs/$name.log" >&2
    failed+=("$name")
  fi
done

echo
echo "== every figure (load now: $(cut -d' ' -f1-3 /proc/loadavg))"
missed=0
for name in "${names[@]}"; do
  [ -f "$logs/$name.log" ] || continue
  while IFS= read -r line; do
    echo "$line"
    case "$line" in
      "spread of "*) continue ;;
    esac
    # FIGURE: VALUE (goal <= LIMIT) or (goal >= LIMIT)
    if ! awk -v l="$line" 'BEGIN {
        n = split(l, w, " "); value = w[2]; relation = w[4]; limit = w[5]; sub(/\)$/, "", limit)
        exit !((relation == "<=" && value + 0 <= limit + 0) || (relation == ">=" && value + 0 >= limit + 0))
      }'; then
      echo "   ^ misses its goal"
      missed=$((missed + 1))
    fi
  done < <(grep -E '^(spread of |[a-z0-9_]+: [-0-9.]+ \(goal (<=|>=) [-0-9.]+\)$)' "$logs/$name.log")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "benches that failed: ${failed[*]} (logs in $logs)"
fi
echo "figures that miss their goal: $missed"
[ ${#failed[@]} -eq 0 ] && [ $missed -eq 0 ]
