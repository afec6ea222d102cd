#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test but the ten-minute soak
# (run that with: ctest --test-dir build -L '^soak$').
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKREISLA_WERROR="${KREISLA_WERROR:-OFF}" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" -LE '^soak$'
