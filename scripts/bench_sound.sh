#!/usr/bin/env bash
# How soon the game's sounds are heard, under a real PulseAudio server and under PipeWire with
# its PulseAudio service, each headless with a null sink of its own (bench/sound_latency: from
# the play call to the first loud sample read back at the sink's monitor).
# Usage: scripts/bench_sound.sh   (BUILD_DIR names the build directory, default build-release)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-release}
bash scripts/deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target sound_latency
bench=$(realpath "$build")/bench/sound_latency
E2E_WM=bare
. tests/e2e/lib.sh
. tests/e2e/sound_lib.sh
e2e_init
for kind in pulseaudio pipewire; do
  snd_start "$kind" || { echo "$kind does not start" >&2; exit 1; }
  echo "== $kind ($(pactl info | sed -n 's/^Server Name: //p'))"
  "$bench" out
  snd_stop
done
