#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test but the ten-minute soak
# (run that with: ctest --test-dir build -L '^soak$').
#   BUILD_DIR              build directory (build)
#   KREISLA_WERROR         ON: compiler warnings are errors (CI)
#   KREISLA_BENCH          OFF: leave the benchmarks out of the build (CI)
#   KREISLA_TEST_EXCLUDE   the labels of the tests left out ('^soak$')
#   KREISLA_TEST_JOBS      tests run at once (the number of processors; the end-to-end tests
#                          mostly wait for the game, so CI runs twice as many)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKREISLA_WERROR="${KREISLA_WERROR:-OFF}" \
    -DKREISLA_BENCH="${KREISLA_BENCH:-ON}" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "${KREISLA_TEST_JOBS:-$(nproc)}" -LE "${KREISLA_TEST_EXCLUDE:-^soak\$}"
