#!/usr/bin/env bash
# The layer check passes on the sources and fails, naming each file, on a tree with wrong-way
# includes planted in it: across the layers, and inside window/ and setup/ against their orders
# (both read from the architecture map).
# SPDX-License-Identifier: GPL-3.0-or-later
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../../scripts/check_layers.sh
bash "$check" || { echo "FAIL: the sources cross their layers"; exit 1; }
out=$(bash "$check" "$here/planted") && { echo "FAIL: planted includes passed"; exit 1; }
for expected in "engine/level.cpp: includes window/main_window.h" "engine/level.cpp: includes <QString>" \
                "engine/landing.cpp: includes records/highscores.h" \
                "platform/registry.cpp: includes records/settings.h" \
                "records/highscore_file.cpp: includes engine/window_services.h" \
                "records/export_file.cpp: includes engine/engine.h" \
                "setup/leftover_copies.cpp: includes setup/installation.h, which comes after it in the setup order" \
                "window/layout.cpp: includes window/game_window.h, which comes after it in the window order" \
                "window/layout.cpp: includes window/status.h, which comes after it in the window order" \
                "window/status.cpp: includes engine/window_services.h, which comes after it in the window order" \
                "window/helpers.cpp: not in the window order"; do
  grep -qF "$expected" <<<"$out" || { echo "FAIL: not reported: $expected"; echo "$out"; exit 1; }
done
# What the map allows stays unreported: the settings record in the engine, a table above its user.
for allowed in "engine/landing.cpp: includes records/settings.h" "setup/leftover_copies.cpp: includes setup/distribution_files.h" \
               "records/export_file.cpp: includes records/settings.h"; do
  grep -qF "$allowed" <<<"$out" && { echo "FAIL: reported though allowed: $allowed"; echo "$out"; exit 1; }
done
echo "layers: ok"
