#!/usr/bin/env bash
# Builds optimised and runs the benchmarks.
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target engine_bench
./build-release/bench/engine_bench "$@"
