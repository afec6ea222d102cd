#!/usr/bin/env bash
# The Debian package checked as CI checks it: built from the committed tree (scripts/package.sh),
# lintian with no error and no warning, the desktop entry and the metainfo validated as shipped,
# then installed, played from a fresh home (tests/e2e/package_e2e.sh, bare and under openbox),
# removed, and the player's files checked after the removal. The package is removed again
# whatever fails, so that no later test meets it. Installing and removing wait for dpkg's lock
# (another installation on the machine may hold it for a while).
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
bash scripts/deps.sh lintian appstream desktop-file-utils

bash scripts/package.sh
out=${PACKAGE_DIR:-build/package}
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg --print-architecture)
deb=$out/kreisla_${version}_${arch}.deb

echo "== lintian"
lintian --fail-on error,warning "$out/kreisla_${version}_${arch}.changes"

echo "== the desktop entry and the metainfo as the package ships them"
shipped=$(mktemp -d "${TMPDIR:-/tmp}/kreisla-shipped-XXXXXX")
trap 'rm -rf "$shipped"' EXIT
dpkg-deb -x "$deb" "$shipped"
desktop-file-validate "$shipped/usr/share/applications/de.brimtide.Kreisla.desktop"
report=$(appstreamcli validate --no-net "$shipped/usr/share/metainfo/de.brimtide.Kreisla.metainfo.xml" 2>&1) || {
  echo "$report"; exit 1; }
echo "$report"
if grep -q '^[EW]:' <<<"$report"; then echo "appstreamcli: errors or warnings" >&2; exit 1; fi

echo "== installed, played, removed"
trap 'rm -rf "$shipped"; $sudo apt-get -o DPkg::Lock::Timeout=300 remove -y -qq kreisla >/dev/null 2>&1 || true' EXIT
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq --reinstall "./$deb"
KREISLA_PACKAGE_E2E=1 E2E_WM=bare bash tests/e2e/package_e2e.sh
KREISLA_PACKAGE_E2E=1 KREISLA_PACKAGE_REMOVE=1 E2E_WM=openbox bash tests/e2e/package_e2e.sh
