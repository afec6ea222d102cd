#!/usr/bin/env bash
# Fails, naming each file, when a source file does not open with a comment saying its purpose
# and its licence. A .cpp opens with "// ..."; a .h with "#pragma once" and then "// ..."; a
# shell script with "# ..." (after its "#!" line if it has one); a CMakeLists.txt with "# ...".
# That opening comment holds "SPDX-License-Identifier: GPL-3.0-or-later", the tag Debian's
# copyright format and REUSE read. Test data (the layer check's planted tree, the fuzz corpora)
# is no source and is left out.
# Usage: check_purpose.sh [SOURCE_ROOT]   (default: the repository)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}

bad=0
checked=0
report() { echo "$1: $2"; bad=1; }
comment() { [[ $1 == "$2 "[![:space:]]* ]]; }  # the marker, a blank, then text
licence="SPDX-License-Identifier: GPL-3.0-or-later"

# The opening comment's lines (marker $2) from line $3 on carry the licence tag.
licensed() {
  local file=$1 marker=$2 from=$3 n=0 line
  while IFS= read -r line || [[ -n $line ]]; do
    n=$((n + 1))
    ((n < from)) && continue
    line=${line%$'\r'}
    [[ $line == "$marker"* ]] || return 1
    [[ $line == "$marker $licence" ]] && return 0
  done <"$file"
  return 1
}

check_file() {
  local file=$1 rel=${1#"$top"/} first="" second=""
  { IFS= read -r first || true; IFS= read -r second || true; } <"$file"
  first=${first%$'\r'} second=${second%$'\r'}
  checked=$((checked + 1))
  case $rel in
    *.h)
      [[ $first == "#pragma once" ]] || { report "$rel" "line 1 is not #pragma once"; return; }
      comment "$second" "//" || { report "$rel" "line 2 is no // comment saying its purpose"; return; }
      licensed "$file" "//" 2 || report "$rel" "its opening comment has no $licence" ;;
    *.cpp)
      comment "$first" "//" || { report "$rel" "line 1 is no // comment saying its purpose"; return; }
      licensed "$file" "//" 1 || report "$rel" "its opening comment has no $licence" ;;
    *.sh)
      if [[ $first == '#!'* ]]; then
        comment "$second" "#" || { report "$rel" "the line after #! is no # comment saying its purpose"; return; }
        licensed "$file" "#" 2 || report "$rel" "its opening comment has no $licence"
      else
        comment "$first" "#" || { report "$rel" "line 1 is no # comment saying its purpose"; return; }
        licensed "$file" "#" 1 || report "$rel" "its opening comment has no $licence"
      fi ;;
    *CMakeLists.txt)
      comment "$first" "#" || { report "$rel" "line 1 is no # comment saying its purpose"; return; }
      licensed "$file" "#" 1 || report "$rel" "its opening comment has no $licence" ;;
  esac
}

sources() {
  local folder
  [[ -f $top/CMakeLists.txt ]] && printf '%s\0' "$top/CMakeLists.txt"
  for folder in engine platform records resources setup window bench fuzz tests tools; do
    [[ -d $top/$folder ]] || continue
    find "$top/$folder" \( -path "$top/tests/layers/planted" -o -path "$top/fuzz/corpus" \) -prune -o \
      -type f \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt \) -print0
  done
  for folder in scripts tests; do
    [[ -d $top/$folder ]] || continue
    find "$top/$folder" -path "$top/tests/layers/planted" -prune -o -type f -name '*.sh' -print0
  done
}

while IFS= read -r -d '' file; do
  check_file "$file"
done < <(sources | sort -z)

# A tree where nothing was found would pass without a single file checked.
((checked > 0)) || { echo "no source files under $top"; exit 1; }
exit "$bad"
