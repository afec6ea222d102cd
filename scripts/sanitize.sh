#!/usr/bin/env bash
# Builds every program and test with AddressSanitizer and UndefinedBehaviorSanitizer
# (KREISLA_SANITIZE) in a build directory of its own and runs the whole test suite there, leak
# checks included; the end-to-end runs of the game start the sanitized program. Any sanitizer
# report fails the run. Left out: soak and soak_short, which measure the game's resident memory,
# which the sanitizers' own bookkeeping makes grow; setup_launchers_e2e, two dozen installations
# that test the desktops' launch parsers rather than our memory, and take minutes sanitized; and
# the end-to-end scripts' runs under a window manager or a Wayland compositor, which drive the
# same code as their bare runs (one sanitized run of each script).
#
#   SANITIZE_BUILD_DIR  build directory (build-asan)
#   SANITIZE_TEST_JOBS  tests run at once (the number of processors)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
build=${SANITIZE_BUILD_DIR:-build-asan}

cmake -S . -B "$build" -G Ninja -DKREISLA_SANITIZE=ON -DKREISLA_BENCH=OFF -DKREISLA_FUZZ=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
echo "sanitize.sh: built in $((SECONDS - started)) s"

# Full stacks for every allocation, so that a leak is told apart by where it was made: the
# suppressions name only the libraries' own functions (scripts/lsan.supp).
# verify_asan_link_order=0: the slow-disk runs preload a small library of the tests' own before the
# game, which puts the sanitizer's runtime second in the list; it still intercepts first, as the
# game itself names it first.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:strict_init_order=1:check_initialization_order=1:verify_asan_link_order=0
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "${SANITIZE_TEST_JOBS:-$(nproc)}" -LE '^soak' -E '^setup_launchers_e2e|_wm$|_sway' \
    || status=$?
echo "sanitize.sh: done in $((SECONDS - started)) s"
exit "$status"
