#!/usr/bin/env bash
# Builds what scripts/demo.sh runs, the client and the demo service, into build-demo/
# (KIVOREL_DEMO_BUILD_DIR): -O1, with the build speed-ups (shared precompiled
# headers, batches, lld, line tables; cmake/KivorelBuildSpeed.cmake). No test and no
# bench is configured or built. Extra arguments go to cmake's configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
KIVOREL_BUILD_DIR="${KIVOREL_DEMO_BUILD_DIR:-$root/build-demo}" \
  KIVOREL_BUILD_TARGETS="kivorel kivorel_demo_service" exec "$root/scripts/build.sh" \
  -DKIVOREL_DEMO_BUILD=ON -DKIVOREL_BUILD_TESTS=OFF -DKIVOREL_BUILD_BENCH=OFF "$@"
