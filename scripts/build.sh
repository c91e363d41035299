#!/usr/bin/env bash
# Configures and builds into build/ with ccache. Extra arguments go to cmake's configure step.
# KIVOREL_JOBS caps the parallel compiles (default: the cores this process may use).
# KIVOREL_BUILD_TARGETS: what to build (default: everything, the benches too).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/kivorel-ccache}"
export CCACHE_BASEDIR="$root"
# The precompiled headers are cached too (ccache needs these two to trust them); in
# depend mode a miss costs no extra preprocessor run.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
export CCACHE_DEPEND="${CCACHE_DEPEND:-1}"
build="${KIVOREL_BUILD_DIR:-$root/build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KIVOREL_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
# Headers newly listed in a folder's sources.cmake are not always noticed by an
# existing autogen step: when the build files change, the libraries rescan for moc.
sum=$(find src app -name sources.cmake -o -name CMakeLists.txt | sort | xargs cat | md5sum)
if [ "$sum" != "$(cat "$build/.kivorel-build-files" 2>/dev/null)" ]; then
  rm -f "$build"/src/*/*_autogen/timestamp
  echo "$sum" >"$build/.kivorel-build-files"
fi
# shellcheck disable=SC2086
cmake --build "$build" -j "${KIVOREL_JOBS:-$(nproc)}" --target ${KIVOREL_BUILD_TARGETS:-all benches}
