#!/usr/bin/env bash
# Builds the test flavour into build-test/ (KIVOREL_TEST_BUILD_DIR):
# AddressSanitizer and UBSan, -O1 (the test programs' own code -O0 and without UBSan),
# line tables, shared precompiled headers, batches, lld, executables at a fixed address and
# QML byte code only (cmake/KivorelBuildSpeed.cmake).
# Every test runs in it, under the sanitizers. build/ keeps the optimised default flavour
# that the benches measure. Extra arguments go to cmake's configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
KIVOREL_BUILD_DIR="${KIVOREL_TEST_BUILD_DIR:-$root/build-test}" exec "$root/scripts/build.sh" \
  -DKIVOREL_TEST_BUILD=ON -DKIVOREL_SANITIZE=ON "$@"
