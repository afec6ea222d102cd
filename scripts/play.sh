#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. The game keeps its data (highscores,
# export file, help files) in its working directory: build/play here.
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kreisla
mkdir -p "$build/play"
cp resources/help/Kreisla.hlp resources/help/Whirlytiles.hlp "$build/play/"
cd "$build/play"
exec ../window/kreisla
