#!/usr/bin/env bash
# The main window's tests that hold on every platform, run as a native Wayland client under a
# headless weston (E2E_WM=weston): the saved rectangle keeps its position and only its size
# follows the window. Skipped (77) where weston or Qt's Wayland platform cannot start.
# Usage: wayland_window_e2e.sh TEST_BINARY GTEST_FILTER
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
binary=$(realpath "$1")
filter=$2
E2E_WM=${E2E_WM:-weston}
. "$(dirname "$0")/lib.sh"
[[ $E2E_WM == weston ]] || { echo "SKIP: a weston script (E2E_WM=weston), not $E2E_WM"; exit 77; }
e2e_init
e2e_start_display 1280x1024x24
rc=0
"$binary" --gtest_filter="$filter" 2>&1 | tee "$root/tests.log" || rc=$?
((rc == 0)) || e2e_fail "$(basename "$binary") --gtest_filter=$filter: exit code $rc (its report above)"
# A filter that names no test (a test renamed) would pass having checked nothing.
grep -q -E '^\[==========\] [1-9][0-9]* tests? from .* ran' "$root/tests.log" ||
  e2e_fail "--gtest_filter=$filter ran no test"
e2e_finish "window tests on Wayland"
