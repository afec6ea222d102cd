#!/usr/bin/env bash
# clang-tidy over every source of the programs (the checks in .clang-tidy: the bug-prone and
# performance families), on the compile commands of a configured build. Any finding fails.
#   BUILD_DIR  the build directory whose compile_commands.json is used (build)
# SPDX-License-Identifier: GPL-3.0-or-later
set -uo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[[ -f $build/compile_commands.json ]] || { echo "tidy.sh: configure and build $build first (scripts/test.sh does)" >&2; exit 1; }
command -v run-clang-tidy >/dev/null || { echo "tidy.sh: run-clang-tidy is needed (Debian: clang-tidy)" >&2; exit 1; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$PWD/(engine|platform|records|resources|window|setup)/" >"$log" 2>&1
status=$?
grep -E 'error:|warning:' "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u
echo "tidy.sh: $( ((status == 0)) && echo clean || echo "findings (status $status)")"
exit "$status"
