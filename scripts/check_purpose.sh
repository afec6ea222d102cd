#!/usr/bin/env bash
# Fails, naming each file, when a source file does not open with a comment saying its purpose.
# A .cpp opens with "// ..."; a .h with "#pragma once" and then "// ..."; a shell script with
# "# ..." (after its "#!" line if it has one); a CMakeLists.txt with "# ...". Test data (the
# layer check's planted tree, the fuzz corpora) is no source and is left out.
# Usage: check_purpose.sh [SOURCE_ROOT]   (default: the repository)
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}

bad=0
checked=0
report() { echo "$1: $2"; bad=1; }
comment() { [[ $1 == "$2 "[![:space:]]* ]]; }  # the marker, a blank, then text

check_file() {
  local file=$1 rel=${1#"$top"/} first="" second=""
  { IFS= read -r first || true; IFS= read -r second || true; } <"$file"
  first=${first%$'\r'} second=${second%$'\r'}
  checked=$((checked + 1))
  case $rel in
    *.h)
      [[ $first == "#pragma once" ]] || { report "$rel" "line 1 is not #pragma once"; return; }
      comment "$second" "//" || report "$rel" "line 2 is no // comment saying its purpose" ;;
    *.cpp)
      comment "$first" "//" || report "$rel" "line 1 is no // comment saying its purpose" ;;
    *.sh)
      if [[ $first == '#!'* ]]; then
        comment "$second" "#" || report "$rel" "the line after #! is no # comment saying its purpose"
      else
        comment "$first" "#" || report "$rel" "line 1 is no # comment saying its purpose"
      fi ;;
    *CMakeLists.txt)
      comment "$first" "#" || report "$rel" "line 1 is no # comment saying its purpose" ;;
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
