#!/usr/bin/env bash
# Sets up the machine, builds, and runs the client.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh
exec "${KIVOREL_BUILD_DIR:-$root/build}/bin/kivorel" "$@"
