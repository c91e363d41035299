#!/usr/bin/env bash
# Sets up the machine, builds, starts the demo service on 127.0.0.1 and runs the
# client against it. The client's preferences live in a private folder for this
# run only, and its session under the keychain service "Kivorel demo", so a real
# session is never touched. The service stops when the client exits, and the
# requests it received are printed.
# KIVOREL_DEMO_PORT picks the port (default: a free one). Extra arguments go to the client.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh
build="${KIVOREL_BUILD_DIR:-$root/build}"
# The play page's demo clips (made once, a few minutes long).
tools/media/make_clips.sh --demo tools/demo_service/media

state=$(mktemp -d /tmp/kivorel-demo.XXXXXX)
chmod 700 "$state"
"$build/bin/kivorel_demo_service" --port "${KIVOREL_DEMO_PORT:-0}" >"$state/service.out" 2>"$state/service.err" &
service=$!
url=""
finish() {
  if [ -n "$url" ]; then
    curl -s --max-time 5 "${url}__control/log" >"$state/requests.json" || true
    echo "demo: requests the service received:"
    grep -o '"method":"[A-Z]*"\|"target":"[^"]*"' "$state/requests.json" | paste - - | sed 's/"method"://; s/"target"://; s/"//g' || true
  fi
  kill "$service" 2>/dev/null || true
  wait "$service" 2>/dev/null || true
  rm -rf "$state"
}
trap finish EXIT
trap "exit 130" INT TERM

for _ in $(seq 100); do
  url=$(head -n1 "$state/service.out" 2>/dev/null || true)
  [ -n "$url" ] && break
  kill -0 "$service" 2>/dev/null || { cat "$state/service.err" >&2; exit 1; }
  sleep 0.1
done
[ -n "$url" ] || { echo "demo: the demo service did not start" >&2; exit 1; }
echo "demo: service at $url (request log: ${url}__control/log)"

# Preference values are JSON text; this is the service address the bootstrap would store.
printf '[General]\nappURL="\\"%s\\""\n' "$url" >"$state/preferences.ini"
chmod 600 "$state/preferences.ini"
export KIVOREL_PREFERENCES_FILE="$state/preferences.ini"
export KIVOREL_KEYCHAIN_SERVICE="Kivorel demo"
"$build/bin/kivorel" "$@"
