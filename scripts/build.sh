#!/usr/bin/env bash
# Configures and builds into build/ with ccache. Extra arguments go to cmake's configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/kivorel-ccache}"
export CCACHE_BASEDIR="$root"
build="${KIVOREL_BUILD_DIR:-$root/build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KIVOREL_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
# Headers newly listed in a folder's sources.cmake are not always noticed by an
# existing autogen step: after a reconfigure, make the libraries rescan for moc.
for stamp in "$build"/src/*/*_autogen/timestamp; do
  [ -f "$stamp" ] && [ "$build/build.ninja" -nt "$stamp" ] && rm -f "$stamp"
done
cmake --build "$build" -j "$(nproc)"
