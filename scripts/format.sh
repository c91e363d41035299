#!/usr/bin/env bash
# Lays out the tracked C++ (clang-format, .clang-format) and QML (qmlformat, .qmlformat.ini),
# after making every include of a library header name its library (scripts/name-includes.py).
#
#   scripts/format.sh           rewrite every file whose layout differs
#   scripts/format.sh --check   change nothing: name each such file and exit 1 (the test command)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
check=0
[ "${1:-}" = --check ] && check=1
qmlformat=/usr/lib/qt6/bin/qmlformat
jobs=$(nproc)
differs=$(mktemp)
trap 'rm -f "$differs"' EXIT
status=0

if [ $check = 1 ]; then
  scripts/name-includes.py --check || status=1
else
  scripts/name-includes.py
fi

git ls-files -z '*.cpp' '*.h' | if [ $check = 1 ]; then
  # --dry-run reports each place as FILE:LINE:COLUMN: error: ...; one line per file.
  xargs -0 -r -n 32 -P "$jobs" clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: \(error\|warning\): code should be clang-formatted.*/\1/p' | sort -u
else
  xargs -0 -r -n 16 -P "$jobs" clang-format -i
fi >>"$differs"

# qmlformat writes its [Dom] resolve warnings to stderr; they say nothing about the layout.
git ls-files -z '*.qml' | xargs -0 -r -n 8 -P "$jobs" sh -c '
  qmlformat=$1 check=$2; shift 2
  for f; do
    if [ "$check" = 1 ]; then
      "$qmlformat" "$f" 2>/dev/null | cmp -s - "$f" || echo "$f"
    else
      # Through stdout: -i leaves a FILE~ copy and touches files it does not change.
      "$qmlformat" "$f" 2>/dev/null >"$f.layout" || { echo "$f: qmlformat failed" >&2; rm -f "$f.layout"; continue; }
      if cmp -s "$f.layout" "$f"; then rm -f "$f.layout"; else mv "$f.layout" "$f"; fi
    fi
  done' sh "$qmlformat" "$check" >>"$differs"

if [ $check = 1 ] && [ -s "$differs" ]; then
  echo "format: $(wc -l <"$differs") files differ from their layout (scripts/format.sh rewrites them):" >&2
  sort "$differs" | sed 's/^/  /' >&2
  status=1
fi
exit $status
