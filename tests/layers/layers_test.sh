#!/usr/bin/env bash
# The layer check passes on the sources and fails, naming each file, on a tree with wrong-way
# includes planted in it: across the layers, and inside window/ against its order.
# SPDX-License-Identifier: GPL-3.0-or-later
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../../scripts/check_layers.sh
bash "$check" || { echo "FAIL: the sources cross their layers"; exit 1; }
out=$(bash "$check" "$here/planted") && { echo "FAIL: planted includes passed"; exit 1; }
for expected in "engine/level.cpp: includes window/main_window.h" "engine/level.cpp: includes <QString>" \
                "platform/registry.cpp: includes records/settings.h" \
                "records/highscore_file.cpp: includes engine/window_services.h" \
                "window/layout.cpp: includes window/game_window.h, which comes after it in the window order" \
                "window/layout.cpp: includes window/status.h, which comes after it in the window order" \
                "window/status.cpp: includes engine/window_services.h, which comes after it in the window order" \
                "window/helpers.cpp: not in the window order"; do
  grep -qF "$expected" <<<"$out" || { echo "FAIL: not reported: $expected"; echo "$out"; exit 1; }
done
echo "layers: ok"
