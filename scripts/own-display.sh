#!/usr/bin/env bash
# Runs a command on an X server of its own. Test programs sharing one display take
# keyboard focus and activation from each other's windows, and xvfb-run's -a races
# when several start at once; -displayfd lets the server pick a free display itself.
set -uo pipefail
if ! command -v Xvfb >/dev/null; then
  exec "$@"
fi
# -noreset: a server resetting as its last client leaves refuses connections meanwhile.
numfile=$(mktemp /tmp/kivorel-display.XXXXXX)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$numfile"' EXIT
trap 'exit 143' TERM INT
for _ in $(seq 1 200); do
  [ "$(wc -l <"$numfile")" -ge 1 ] && break
  kill -0 "$server" 2>/dev/null || { echo "own-display: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
number=$(tr -dc '0-9' <"$numfile")
[ -n "$number" ] || { echo "own-display: Xvfb gave no display number" >&2; exit 1; }
DISPLAY=":$number" "$@"
