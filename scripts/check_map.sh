#!/usr/bin/env bash
# Keeps the architecture map (docs/ARCHITECTURE.md) true to the tree, naming each fault:
#   - every path the map writes in backquotes (`window/status.cpp`, `tests/e2e/`, a pattern such as
#     `tests/e2e/*.sh`) names something that is there; a path into a build directory (`build/...`)
#     is output, not source, and is not looked for;
#   - every folder that holds sources (.cpp, .h, .sh, .py) is named by the map: the folder itself
#     (`bench/`) or a file or pattern in it. So a new file in a named folder asks nothing of the
#     map, a new folder asks for a line.
# Build directories (those with a CMakeCache.txt), hidden folders, debian/ (the packaging and what
# its tools stage there), the layer check's planted tree and the fuzz corpora are no sources.
# Usage: check_map.sh [SOURCE_ROOT [MAP]]   (default: the repository and its map)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
top=${1:-$repo}
map=${2:-$top/docs/ARCHITECTURE.md}
[[ -f $map ]] || { echo "no architecture map at $map"; exit 1; }
name=${map#"$top"/}

bad=0
report() { echo "$1: $2"; bad=1; }
declare -A named=()  # folders the map names

while IFS= read -r token; do
  [[ $token == */* && $token =~ ^[A-Za-z0-9_.*/-]+$ && $token != build/* ]] || continue
  path=${token%/}
  if [[ $token == */ ]]; then
    [[ -d $top/$path ]] || report "$name" "names $token, which is no folder of the tree"
    named[$path]=1
  else
    # A pattern names what it matches; it has to match something.
    compgen -G "$top/$path" >/dev/null || report "$name" "names $token, which is not in the tree"
    named[${path%/*}]=1
  fi
done < <(grep -o '`[^`]*`' "$map" | tr -d '`' | sort -u)

while IFS= read -r folder; do
  rel=${folder#"$top"}; rel=${rel#/}
  [[ -n $rel ]] || continue  # the top: CMakeLists.txt and the documents
  [[ -n ${named[$rel]+set} ]] || report "$rel/" "a folder of sources that $name does not name"
done < <(find "$top" -mindepth 1 -type d \( -name '.*' -o -path "$top/debian" -o -path "$top/tests/layers/planted" \
           -o -path "$top/fuzz/corpus" -o -exec test -e '{}/CMakeCache.txt' ';' \) -prune -o \
           -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' \) -printf '%h\n' | sort -u)
exit "$bad"
