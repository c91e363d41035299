#!/usr/bin/env bash
# Sets up the machine, builds, starts the demo service on 127.0.0.1 and runs the
# client against it. The client discovers the service as a real installation does:
# configuration over HTTPS (a throw-away CA made into the build folder, trusted
# through the installation file written here), then the password-protected archive.
# The client's preferences live in a private folder for this
# run only, and its session under the keychain service "Kivorel demo", so a real
# session is never touched. The service stops when the client exits, and the
# requests it received are printed.
# KIVOREL_DEMO_PORT picks the port (default: a free one); KIVOREL_DEMO_HOME_LAYOUT=fixed
# gives the older home layout with its slider. Extra arguments go to the client.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
# The play page's clips (made once, a minute long) are encoded while the client builds,
# at a lower priority than the compiles the first window waits for.
clips_log=$(mktemp /tmp/kivorel-demo-clips.XXXXXX)
nice -n 10 tools/media/make_clips.sh --demo tools/demo_service/media/clips >"$clips_log" 2>&1 &
clips=$!
trap 'kill "$clips" 2>/dev/null || true' EXIT
# Only the client and the demo service, at -O1 with the build speed-ups (build-demo/).
scripts/build-demo.sh
build="${KIVOREL_DEMO_BUILD_DIR:-$root/build-demo}"
if ! wait "$clips"; then
  echo "demo: making the clips failed:" >&2
  cat "$clips_log" >&2
  exit 1
fi
rm -f "$clips_log"

state=$(mktemp -d /tmp/kivorel-demo.XXXXXX)
chmod 700 "$state"
certs="$build/demo-certs"
tools/certs/make_test_certs.sh "$certs"
# A fresh archive password per run; it reaches the service and the client only.
KIVOREL_DEMO_ARCHIVE_PASSWORD=$(openssl rand -hex 16)
export KIVOREL_DEMO_ARCHIVE_PASSWORD
"$build/bin/kivorel_demo_service" --port "${KIVOREL_DEMO_PORT:-0}" --clips tools/demo_service/media/clips \
  --tls-cert "$certs/server.pem" --tls-key "$certs/server.key" --home-layout "${KIVOREL_DEMO_HOME_LAYOUT:-rows}" \
  >"$state/service.out" 2>"$state/service.err" &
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

config_host=""
for _ in $(seq 100); do
  url=$(sed -n 1p "$state/service.out" 2>/dev/null || true)
  config_host=$(sed -n 2p "$state/service.out" 2>/dev/null || true)
  [ -n "$url" ] && [ -n "$config_host" ] && break
  kill -0 "$service" 2>/dev/null || { cat "$state/service.err" >&2; exit 1; }
  sleep 0.1
done
[ -n "$url" ] || { echo "demo: the demo service did not start" >&2; exit 1; }
echo "demo: service at $url (request log: ${url}__control/log)"

# The installation file: the archive names the service as kivorel-demo-host:PORT,
# which becomes 127.0.0.1:PORT; the digit substitution takes a digit that the
# final address does not hold, so the loopback address survives it.
final="${url#http://}"
final="127.0.0.1:${final#*:}"
digit=""
for d in 9 8 6 5 4 3; do
  case "$final" in *"$d"*) ;; *) digit=$d; break ;; esac
done
[ -n "$digit" ] || { echo "demo: no free digit for the substitution" >&2; exit 1; }
cat >"$state/installation.ini" <<INI
[bootstrap]
configHost=$config_host
archivePassword=$KIVOREL_DEMO_ARCHIVE_PASSWORD
placeholderWord=kivorel-demo-host
placeholderReplacement=127.0.0.1
digit=$digit
digitReplacement=$(( (digit + 1) % 10 ))
extraCaFile=$certs/ca.pem
downloadReferer=https://dl.kivorel-demo.invalid/

[links]
instagram=https://instagram.kivorel.example/kivorel
telegram=https://telegram.kivorel.example/joinchat/kivorel
INI
chmod 600 "$state/installation.ini"
export KIVOREL_INSTALLATION_FILE="$state/installation.ini"
# The preferences start empty: the bootstrap stores the service address.
: >"$state/preferences.ini"
chmod 600 "$state/preferences.ini"
export KIVOREL_PREFERENCES_FILE="$state/preferences.ini"
export KIVOREL_KEYCHAIN_SERVICE="Kivorel demo"
"$build/bin/kivorel" "$@"
