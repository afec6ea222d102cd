#!/usr/bin/env bash
# Checks that debian/control's Build-Depends name every package the build asks for itself, not
# only through another package's dependencies: after a configure in BUILD_DIR, the files that
# our own find_package(Qt6 ... COMPONENTS ...) and pkg_check_modules(PREFIX ...) calls found
# (the Qt configs, the pkg-config libraries, pkg-config itself) are looked up with dpkg -S, and
# each owner must be a Build-Depend or provide one. What Qt's own configs find in turn is Qt's
# packages' business. Usage: check_build_depends.sh SOURCE_DIR BUILD_DIR
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
src=$1
cache=$2/CMakeCache.txt
[[ -f $cache ]] || { echo "check_build_depends: no $cache" >&2; exit 1; }

# Build-Depends as bare names: no versions, architectures or build profiles; every alternative.
mapfile -t depends < <(awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
                            on && /^[ \t]/ { print; next } { on = 0 }' "$src/debian/control" |
  tr ',|' '\n\n' | sed -E 's/[[(<].*//; s/:[a-z0-9]+//; s/[[:space:]]//g' | grep -v '^$' | sort -u)

cmake_lists=$(find "$src" -name CMakeLists.txt -not -path "$src/obj-*" -not -path "$src/build*")
# shellcheck disable=SC2086
calls=$(cat $cmake_lists | tr '\n' ' ' | grep -oE '(find_package|pkg_check_modules)\([^)]*\)' || true)
components=$(grep -oE 'find_package\(Qt6 [^)]*\)' <<<"$calls" | sed -E 's/.*COMPONENTS//; s/\)//' | tr ' ' '\n' | grep -v '^$' || true)
prefixes=$(grep -oE 'pkg_check_modules\([A-Za-z0-9_]+' <<<"$calls" | sed 's/.*(//' || true)

value() { sed -n "s/^$1:[A-Z]*=//p" "$cache" | head -n 1; }
found=()
# A component this configuration did not ask for (Test without the tests) has no entry.
if grep -q 'find_package(Qt6 ' <<<"$calls"; then
  found+=("$(value Qt6_DIR)/Qt6Config.cmake")
  for c in $components; do
    dir=$(value "Qt6${c}_DIR")
    [[ -z $dir ]] || found+=("$dir/Qt6${c}Config.cmake")
  done
fi
if [[ -n $prefixes ]]; then
  found+=("$(value PKG_CONFIG_EXECUTABLE)")
  for p in $prefixes; do
    while IFS= read -r lib; do found+=("$lib"); done < <(sed -n "s/^pkgcfg_lib_${p}_[^:]*:FILEPATH=//p" "$cache")
  done
fi

status=0
for file in "${found[@]}"; do
  [[ -e $file ]] || { echo "check_build_depends: the build found no file for '$file'" >&2; status=1; continue; }
  owner=$(dpkg -S "$file" 2>/dev/null | head -n 1 | cut -d: -f1) ||
    owner=$(dpkg -S "$(realpath "$file")" 2>/dev/null | head -n 1 | cut -d: -f1) || true
  [[ -n $owner ]] || { echo "check_build_depends: $file belongs to no package" >&2; status=1; continue; }
  names=("$owner")
  mapfile -t -O 1 names < <(dpkg-query -W -f='${Provides}\n' "$owner" | tr ',' '\n' | sed -E 's/\(.*//; s/[[:space:]]//g' | grep -v '^$')
  ok=0
  for n in "${names[@]}"; do printf '%s\n' "${depends[@]}" | grep -qxF "$n" && ok=1; done
  ((ok)) || { echo "check_build_depends: the build uses $file of $owner, which Build-Depends lack" >&2; status=1; }
done
((status == 0)) && echo "check_build_depends: ${#found[@]} files the build asks for, each from a Build-Depend"
exit "$status"
