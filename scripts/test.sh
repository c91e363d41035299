#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test under Xvfb with a
# private D-Bus session and Secret Service. Extra arguments go to ctest.
# Then builds the non-GUI core and data tests and the image cache tests with
# AddressSanitizer and UBSan in a build folder of their own and runs them there only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# The test programs of the sanitizer step; core_tests holds the image cache's tests.
sanitized_tests="core_tests data_tests"
scripts/setup.sh
# The layout and the includes, before anything is built (scripts/format.sh rewrites them).
scripts/format.sh --check
# The tests run in the test flavour (scripts/build-tests.sh, build-test/): -O1 and the
# build speed-ups; build/ stays the optimised flavour of the demo and the benches.
# No bench is built (no test runs one), nor the sanitizer step's programs: the test
# build folder keeps leaving them out until configured with an empty list.
KIVOREL_BUILD_TARGETS=all scripts/build-tests.sh -DKIVOREL_SANITIZER_STEP_TESTS="${sanitized_tests// /;}"
build="${KIVOREL_TEST_BUILD_DIR:-$root/build-test}"
# What the compiler does not check: every QML module through qmllint (unqualified
# access, unknown types, failed imports; scripts/qmllint-allowed.txt lists what is allowed).
scripts/qmllint.sh "$build"
# -noreset: by default the server resets whenever its last client leaves, and a test
# program connecting during that reset is refused ("could not connect to display").
in_session() {
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" dbus-run-session -- "$root/scripts/in-session.sh" "$@"
}
(cd "$build" && in_session ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@")

# The sanitizer step.
asan_build="${KIVOREL_ASAN_BUILD_DIR:-$root/build-asan}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/kivorel-ccache}"
export CCACHE_BASEDIR="$root"
# The precompiled headers are cached too (ccache needs these two to trust them); in
# depend mode a miss costs no extra preprocessor run.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
export CCACHE_DEPEND="${CCACHE_DEPEND:-1}"
# It takes the test flavour's build speed-ups (shared precompiled headers, batches, lld,
# line tables), at -O0 (cmake/KivorelBuildSpeed.cmake). The demo service runs
# unsanitized in a process of its own: the test build's is used, and so is the
# program the deep links test starts.
cmake -S . -B "$asan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVOREL_SANITIZE=ON \
  -DKIVOREL_TEST_BUILD=ON -DKIVOREL_BUILD_BENCH=OFF \
  -DKIVOREL_DEMO_SERVICE_EXECUTABLE="$build/bin/kivorel_demo_service" \
  -DKIVOREL_APP_EXECUTABLE="$build/bin/kivorel" >/dev/null
# shellcheck disable=SC2086
cmake --build "$asan_build" -j "$(nproc)" --target $sanitized_tests

export ASAN_OPTIONS="${KIVOREL_ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# These tests open no window; the X keyboard library trips the strict string checks.
export QT_QPA_PLATFORM=offscreen
(cd "$asan_build" && in_session ctest --output-on-failure --timeout 300 -j "$(nproc)" \
  -R "^($(echo $sanitized_tests | tr ' ' '|'))\\.")
