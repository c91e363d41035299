#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test under Xvfb with a
# private D-Bus session and Secret Service. Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh
cd "${KIVOREL_BUILD_DIR:-$root/build}"
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  dbus-run-session -- "$root/scripts/in-session.sh" \
  ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"
