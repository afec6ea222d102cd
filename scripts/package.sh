#!/usr/bin/env bash
# Builds the game's Debian source package and binary package (with its -dbgsym package) from the
# committed files, and packs the setup program's own distribution (d1 d2 d3 Setup.exe README.TXT
# and the icons) as a tarball; leaves them in build/package/. Installs the packaging tools it needs
# first, through scripts/deps.sh, and checks that Build-Depends name what the build itself uses.
#
# The build runs in a copy of HEAD (git archive): a developer's build/ or uncommitted files never
# reach the package. Its files get the same modes whatever the caller's umask. DEB_BUILD_OPTIONS
# passes through; without a parallel= of its own the build uses every core this process may run on.
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
umask 022

bash scripts/deps.sh build-essential dpkg-dev debhelper cmake pkg-config libxcb1-dev qt6-base-dev libpulse-dev libasound2-dev git

out=${PACKAGE_DIR:-build/package}
work=$(mktemp -d "${TMPDIR:-/tmp}/kreisla-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
src=$work/kreisla-$version
mkdir "$src"
git archive --format=tar HEAD | tar -x -C "$src"

options=${DEB_BUILD_OPTIONS:-}
[[ $options == *parallel=* ]] || options="$options parallel=$(nproc)"
(cd "$src" && DEB_BUILD_OPTIONS=${options# } dpkg-buildpackage -us -uc)
bash scripts/check_build_depends.sh "$src" "$src/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)"

mkdir -p "$out"
rm -f "$out"/kreisla_* "$out"/kreisla-dbgsym_* "$out"/kreisla-setup-*.tar.gz
cp "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$work"/*.dsc "$work"/*.tar.xz "$out"/

# The setup's distribution from the same build, stripped as the package's programs are. The
# files keep the names the setup looks for; the folder holds them for a player to unpack and run
# ./Setup.exe in.
dist=$src/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)/dist
setup=$work/kreisla-setup-$version
mkdir "$setup"
for f in d1 d2 d3 Setup.exe README.TXT; do
  [ -f "$dist/$f" ] || { echo "package.sh: the distribution lacks $f" >&2; exit 1; }
  cp -p "$dist/$f" "$setup/$f"
done
cp -p "$dist"/icon*.png "$setup/"  # the launchers' icon, at every size
strip --strip-unneeded "$setup/d1" "$setup/Setup.exe"
tar -C "$work" --sort=name --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX \
  --mtime="@$(dpkg-parsechangelog -l debian/changelog -S Timestamp)" \
  -czf "$out/kreisla-setup-$version.tar.gz" "kreisla-setup-$version"
echo "package.sh: in $out:"
ls -l "$out"
