#!/usr/bin/env bash
# The purpose check passes on the sources, and on a tree of cases names each file that does not
# open with its purpose and licence, and no other.
# SPDX-License-Identifier: GPL-3.0-or-later
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../../scripts/check_purpose.sh
bash "$check" || { echo "FAIL: a source file does not say its purpose"; exit 1; }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
# Path | first lines (\n between them) | reported?
cases=(
  'engine/said.cpp|// Says what it is for.\n// SPDX-License-Identifier: GPL-3.0-or-later\n#include <vector>|no'
  'engine/said_at_length.cpp|// Says what it is for\n// in two lines.\n// SPDX-License-Identifier: GPL-3.0-or-later|no'
  'engine/no_licence.cpp|// Says what it is for.\n#include <vector>|yes'
  'engine/licence_later.cpp|// Says what it is for.\n#include <vector>\n// SPDX-License-Identifier: GPL-3.0-or-later|yes'
  'engine/other_licence.cpp|// Says what it is for.\n// SPDX-License-Identifier: MIT|yes'
  'engine/bare.cpp|#include <vector>|yes'
  'engine/blank_comment.cpp|//\n#include <vector>|yes'
  'platform/said.h|#pragma once\n// Says what it is for.\n// SPDX-License-Identifier: GPL-3.0-or-later|no'
  'platform/comment_first.h|// Says what it is for.\n#pragma once|yes'
  'platform/only_pragma.h|#pragma once|yes'
  'platform/no_licence.h|#pragma once\n// Says what it is for.|yes'
  'records/crlf.h|#pragma once\r\n// Written on another system.\r\n// SPDX-License-Identifier: GPL-3.0-or-later\r|no'
  'setup/CMakeLists.txt|# Says what it is for.\n# SPDX-License-Identifier: GPL-3.0-or-later\nadd_library(x)|no'
  'window/CMakeLists.txt|add_library(x)|yes'
  'CMakeLists.txt|cmake_minimum_required(VERSION 3.25)|yes'
  'scripts/said.sh|#!/usr/bin/env bash\n# Says what it is for.\n# SPDX-License-Identifier: GPL-3.0-or-later|no'
  'scripts/no_licence.sh|#!/usr/bin/env bash\n# Says what it is for.\nset -e|yes'
  'scripts/shebang_only.sh|#!/usr/bin/env bash\nset -e|yes'
  'tests/e2e/sourced.sh|# Sourced by the others.\n# SPDX-License-Identifier: GPL-3.0-or-later\nhelper() { :; }|no'
  'tests/e2e/sourced_bare.sh|helper() { :; }|yes'
  'tests/layers/planted/engine/level.cpp|#include "window/main_window.h"|no'
  'fuzz/corpus/target/input.cpp|any bytes|no'
)
for c in "${cases[@]}"; do
  IFS='|' read -r path text _ <<<"$c"
  mkdir -p "$tree/$(dirname "$path")"
  printf '%b\n' "$text" >"$tree/$path"
done
out=$(bash "$check" "$tree") && { echo "FAIL: a tree with files that say nothing passed"; exit 1; }
for c in "${cases[@]}"; do
  IFS='|' read -r path _ reported <<<"$c"
  if grep -q "^$path: " <<<"$out"; then
    [[ $reported == yes ]] || { echo "FAIL: reported, but says its purpose or is no source: $path"; echo "$out"; exit 1; }
  else
    [[ $reported == no ]] || { echo "FAIL: not reported: $path"; echo "$out"; exit 1; }
  fi
done
empty=$(mktemp -d -p "$tree")
bash "$check" "$empty" >/dev/null && { echo "FAIL: a tree without sources passed"; exit 1; }
echo "purpose_lines: ok"
