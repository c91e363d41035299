#!/usr/bin/env bash
# Builds the replay fuzzer with clang in its own build folder and runs it for a
# bounded time (KIVOREL_FUZZ_SECONDS, default 60). Usage: run_fuzz.sh BUILD_DIR [CLANGXX]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
cxx=${2:-clang++-14}
seeds="$here/../../data/store/fuzz_seeds"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" >/dev/null
cmake --build "$build"
mkdir -p "$build/corpus"
exec "$build/fuzz_replay" -max_total_time="${KIVOREL_FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
  -max_len=16384 -print_final_stats=1 "$build/corpus" "$seeds"
