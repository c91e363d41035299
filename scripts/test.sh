#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test under Xvfb with a
# private D-Bus session and Secret Service. Extra arguments go to ctest.
# The test build is the sanitizer build: every test program, the window tests and the
# programs the tests start among them, runs once with AddressSanitizer, UBSan and
# LeakSanitizer, and any memory error, undefined behaviour or leak fails its test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
# The layout and the includes, before anything is built (scripts/format.sh rewrites them).
scripts/format.sh --check
# The test flavour (scripts/build-tests.sh, build-test/): the sanitizers at -O1 with the
# build speed-ups; build/ stays the optimised flavour of the benches. No bench is built
# (no test runs one).
KIVOREL_BUILD_TARGETS=all scripts/build-tests.sh
build="${KIVOREL_TEST_BUILD_DIR:-$root/build-test}"
# What the compiler does not check: every QML module through qmllint (unqualified
# access, unknown types, failed imports; scripts/qmllint-allowed.txt lists what is allowed).
scripts/qmllint.sh "$build"

# Every ctest entry carries the sanitizers' options (tests/CMakeLists.txt): a report ends
# the program with an error; LeakSanitizer checks each program as its main ends, and
# scripts/lsan.supp names the few libraries of the system whose leaks are not ours.
# -noreset: by default the server resets whenever its last client leaves, and a test
# program connecting during that reset is refused ("could not connect to display").
# One entry more than the cores: the window tests wait on the demo service and on their
# displays part of the time, and the spare entry keeps every core busy meanwhile.
(cd "$build" && xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" dbus-run-session -- \
  "$root/scripts/in-session.sh" ctest --output-on-failure --timeout 600 -j "$(($(nproc) + 1))" "$@")
