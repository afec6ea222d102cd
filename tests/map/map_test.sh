#!/usr/bin/env bash
# The map check passes on the sources and their map, and on a small tree with its own map names
# each path of the map that is not there and each folder of sources the map leaves out, and
# nothing else.
# SPDX-License-Identifier: GPL-3.0-or-later
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../../scripts/check_map.sh
bash "$check" || { echo "FAIL: the architecture map does not match the tree"; exit 1; }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
for file in engine/state.cpp engine/state.h window/status.cpp platform/files/file_read.cpp \
            tests/e2e/lib.sh tools/make_icons.py newlayer/thing.cpp platform/sound/sound.cpp \
            build/engine/generated.cpp obj-x86_64-linux-gnu/moc.cpp tests/layers/planted/engine/level.cpp \
            debian/kreisla/usr/share/doc/kreisla/script.sh .git/hooks/pre-commit.sh; do
  mkdir -p "$tree/$(dirname "$file")" && : >"$tree/$file"
done
: >"$tree/build/CMakeCache.txt"
: >"$tree/obj-x86_64-linux-gnu/CMakeCache.txt"
mkdir -p "$tree/docs"
cat >"$tree/docs/ARCHITECTURE.md" <<'MAP'
| layer | what it is | may include from |
|---|---|---|
| `engine/` | rules | `engine/` |
| `window/` | the window | `window/`, `engine/` |

The board in `engine/state.cpp` and `engine/state.h`, painted by `window/board_painter.cpp`;
the status in `window/status.cpp`, the files in `platform/files/file_read.cpp`, the old sound in
`platform/sound/` and `platform/speech/`. The scripts `tests/e2e/*.sh`, the pictures
`tools/*.svg`, the icons by `tools/make_icons.py`. Screens in `build/tests/e2e/screens/`; not
paths: `window -> engine`, `<layer>_<concern>/<Suite>`, `-L unit`.
MAP
out=$(bash "$check" "$tree") && { echo "FAIL: a map with faults passed"; exit 1; }
expected=(
  "docs/ARCHITECTURE.md: names window/board_painter.cpp, which is not in the tree"
  "docs/ARCHITECTURE.md: names platform/speech/, which is no folder of the tree"
  "docs/ARCHITECTURE.md: names tools/*.svg, which is not in the tree"
  "newlayer/: a folder of sources that docs/ARCHITECTURE.md does not name"
)
for line in "${expected[@]}"; do
  grep -qxF "$line" <<<"$out" || { echo "FAIL: not reported: $line"; echo "$out"; exit 1; }
done
[[ $(grep -c . <<<"$out") == "${#expected[@]}" ]] || { echo "FAIL: more was reported:"; echo "$out"; exit 1; }
echo "architecture_map: ok"
