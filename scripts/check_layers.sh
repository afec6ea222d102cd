#!/usr/bin/env bash
# Fails on an #include that crosses the layers the wrong way, or that runs against the order of
# the files inside a folder. Both rules are read from the architecture map (docs/ARCHITECTURE.md),
# so that the page a developer reads and the check cannot part:
#   - the table of the layers: a layer's files include only from the folders (`engine/`) and the
#     single files (`records/settings.h`) its "may include from" column names;
#   - each table headed "file, from the bottom up": a file of that folder includes only its own
#     header and those of files above it in the table, so no two of them call each other in a
#     loop. A file of such a folder that the table does not name is reported: a new one takes
#     its place there.
# The engine's services are the seam between the engine and the window, which defines them: no
# other layer includes them, and inside window/ they count as window/services.cpp, which alone
# defines them. The engine includes the standard library and nothing else in angle brackets.
# Usage: check_layers.sh [SOURCE_ROOT [MAP]]   (default: the repository and its map)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
top=${1:-$repo}
map=${2:-$repo/docs/ARCHITECTURE.md}
[[ -f $map ]] || { echo "no architecture map at $map"; exit 1; }

declare -A allowed=()       # layer -> " folder folder "
declare -A allowed_file=()  # layer -> " file file "
declare -A rank=()          # folder/stem -> place in its folder's order
declare -A ordered=()       # folders whose files stand in an order
bad=0
report() { echo "$1: $2"; bad=1; }
ticked() { grep -o '`[^`]*`' <<<"$1" | tr -d '`' || true; }

# The map's tables: the layers, then the orders.
table=""
count=0
while IFS= read -r line; do
  if [[ $line != '|'* ]]; then table=""; continue; fi
  if [[ $line == '| layer | what it is | may include from |'* ]]; then table=layers; continue; fi
  if [[ $line == '| file, from the bottom up |'* ]]; then table=order; continue; fi
  [[ -n $table && $line != '|---'* ]] || continue
  IFS='|' read -r _ first _ <<<"$line"
  name=$(ticked "$first")
  if [[ $table == layers ]]; then
    layer=${name%/}
    [[ -n $layer ]] || continue
    allowed[$layer]=" "
    allowed_file[$layer]=" "
    last=${line%|}; last=${last##*|}
    for target in $(ticked "$last"); do
      if [[ $target == */ ]]; then allowed[$layer]+="${target%/} "; else allowed_file[$layer]+="$target "; fi
    done
  else
    [[ $name == */* ]] || continue
    folder=${name%/*}; stem=${name##*/}; stem=${stem%.*}
    ordered[$folder]=1
    rank[$folder/$stem]=$count
    count=$((count + 1))
  fi
done <"$map"
((${#allowed[@]} > 0)) || { echo "$map: no table of the layers"; exit 1; }

quoted='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
angled='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>'

for layer in "${!allowed[@]}"; do
  [[ -d $top/$layer ]] || continue
  while IFS= read -r -d '' file; do
    rel=${file#"$top"/}
    folder=${rel%/*}
    stem=${rel##*/}; stem=${stem%.*}
    in_order=""
    if [[ -n ${ordered[$folder]+set} ]]; then
      if [[ -n ${rank[$folder/$stem]+set} ]]; then in_order=1; else report "$rel" "not in the $folder order"; fi
    fi
    while IFS= read -r line; do
      if [[ $line =~ $quoted ]]; then
        target=${BASH_REMATCH[1]}
        [[ $target == */* ]] || { report "$rel" "include without its folder: $target"; continue; }
        if [[ $target == engine/window_services.h && $layer != engine && $layer != window ]]; then
          report "$rel" "includes $target"
          continue
        fi
        [[ " ${allowed[$layer]} " == *" ${target%%/*} "* || ${allowed_file[$layer]} == *" $target "* ]] ||
          report "$rel" "includes $target"
        [[ -n $in_order ]] || continue
        case $target in
          engine/window_services.h) [[ $folder == window ]] || continue; below=window/services ;;
          "$folder"/*) below=${target%.*} ;;
          *) continue ;;
        esac
        if [[ -z ${rank[$below]+set} ]]; then
          report "$rel" "includes $target, which is not in the $folder order"
        elif [[ $below != "$folder/$stem" ]] && ((rank[$below] >= rank[$folder/$stem])); then
          report "$rel" "includes $target, which comes after it in the $folder order"
        fi
      elif [[ $layer == engine && $line =~ $angled ]]; then
        # Standard library headers only: no Qt, no system headers.
        header=${BASH_REMATCH[1]}
        [[ $header =~ ^[a-z_]+$ ]] || report "$rel" "includes <$header>"
      fi
    done <"$file"
  done < <(find "$top/$layer" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done
exit "$bad"
