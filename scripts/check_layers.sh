#!/usr/bin/env bash
# Fails on an #include that crosses the layers the wrong way. The arrows point one way only:
# window -> records -> engine, window -> engine, everything -> platform, setup -> platform only;
# resources is data that uses platform's template types; the engine includes the standard library,
# its own headers and the plain settings record, nothing else. The engine's services are the seam
# between the engine and the window, which defines them: no other layer includes them.
# Usage: check_layers.sh [SOURCE_ROOT]   (default: the repository)
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# Folder: the project folders its files may include from.
declare -A allowed=(
  [engine]="engine"
  [platform]="platform"
  [resources]="resources platform"
  [records]="records engine platform resources"
  [window]="window records engine platform resources"
  [setup]="setup platform"
)

quoted='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
angled='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>'
bad=0
report() { echo "$1: $2"; bad=1; }

for layer in "${!allowed[@]}"; do
  [[ -d $top/$layer ]] || continue
  while IFS= read -r -d '' file; do
    rel=${file#"$top"/}
    while IFS= read -r line; do
      if [[ $line =~ $quoted ]]; then
        target=${BASH_REMATCH[1]}
        folder=${target%%/*}
        [[ $target == */* ]] || { report "$rel" "include without its folder: $target"; continue; }
        if [[ $layer == engine && $target == records/settings.h ]]; then continue; fi
        if [[ $target == engine/window_services.h && $layer != engine && $layer != window ]]; then
          report "$rel" "includes $target"
          continue
        fi
        [[ " ${allowed[$layer]} " == *" $folder "* ]] || report "$rel" "includes $target"
      elif [[ $layer == engine && $line =~ $angled ]]; then
        # Standard library headers only: no Qt, no system headers.
        header=${BASH_REMATCH[1]}
        [[ $header =~ ^[a-z_]+$ ]] || report "$rel" "includes <$header>"
      fi
    done <"$file"
  done < <(find "$top/$layer" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done
exit "$bad"
