#!/usr/bin/env bash
# Fails on a function that a header of the programs declares and no code of the programs uses:
# what only the tests, the benchmarks or the fuzz targets call belongs under tests/support/, where
# they find it, not in the libraries the game and the setup ship.
#
# A function is a name declared at the start of a line of a header in a program folder (engine/,
# records/, window/, platform/, resources/, setup/), as the house writes free functions. It is used
# when its name stands, outside a // comment, on a line of those folders that is not its own
# declaration or definition (a line that starts with the type and the name): a call, a pointer
# taken, a use in the same file. Member functions and overloads are not told apart.
#
# Kept, as what the programs' start-up is made of, read whole:
#   read_settings   the settings read with their defaults written at once; the game's start-up
#                   writes the defaults after its window shows, the benchmarks and the fuzz
#                   targets take the settings as a start finds them through it.
# Usage: check_test_only.sh [SOURCE_ROOT]   (default: the repository)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

folders=()
for folder in engine records window platform resources setup; do
  [[ -d $folder ]] && folders+=("$folder")
done
((${#folders[@]} > 0)) || { echo "no program folders under $top"; exit 1; }

# Every line of the programs' sources without its // comment, as "file:line".
code=$(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
         xargs -0 grep -H '' | sed -E 's@//.*$@@')

kept=(read_settings)
declared='^[A-Za-z][A-Za-z0-9_:<>,*& ]*[ *&]([a-z_][a-z0-9_]*)\('
bad=0
while IFS= read -r -d '' header; do
  while IFS= read -r line; do
    [[ $line =~ $declared ]] || continue
    name=${BASH_REMATCH[1]}
    [[ " ${kept[*]} " == *" $name "* ]] && continue
    # The name's own declarations and definitions: the type, then the name, before any "=" or "(".
    own="^[^:]+:[A-Za-z][^=(]*[ *&]$name\\("
    if ! grep -wF -- "$name" <<<"$code" | grep -vE -- "$own" | grep -w -- "$name" >/dev/null; then
      echo "$header: $name is used by no program (move it to tests/support/, or use it)"
      bad=1
    fi
  done < <(sed -E 's@//.*$@@' "$header" | sort -u)
done < <(find "${folders[@]}" -type f -name '*.h' -print0 | sort -z)
exit "$bad"
