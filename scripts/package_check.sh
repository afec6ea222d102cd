#!/usr/bin/env bash
# The Debian package checked as CI checks it: built from the committed tree (scripts/package.sh,
# under a umask that would show in any mode it did not fix), lintian over the source and the
# binary packages with no error and no warning, the setup tarball's modes, the desktop entry and
# the metainfo validated as shipped, then installed, its autopkgtest run against the installed
# package (debian/tests: tests/e2e/package_e2e.sh bare and under openbox), removed, and the
# player's files checked after the removal. The package is removed again whatever fails, so that
# no later test meets it; but a kreisla package that was installed before this script ran is
# only replaced by this build for the tests, never removed. Installing and removing wait for
# dpkg's lock (another installation on the machine may hold it for a while).
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
bash scripts/deps.sh lintian appstream desktop-file-utils autopkgtest

(umask 0002 && bash scripts/package.sh)
out=${PACKAGE_DIR:-build/package}
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg --print-architecture)
deb=$out/kreisla_${version}_${arch}.deb

echo "== lintian: the source package and the binary packages"
lintian --fail-on error,warning "$out/kreisla_${version}_${arch}.changes"

echo "== the setup's tarball: fixed modes"
tarball=$out/kreisla-setup-$version.tar.gz
while read -r mode name; do
  case $name in
    */) want=drwxr-xr-x ;;
    */d1 | */Setup.exe) want=-rwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
  esac
  [[ $mode == "$want" ]] || { echo "$tarball: $name has the mode $mode, not $want" >&2; exit 1; }
done < <(tar -tvzf "$tarball" | awk '{ print $1, $6 }')

echo "== the desktop entry and the metainfo as the package ships them"
shipped=$(mktemp -d "${TMPDIR:-/tmp}/kreisla-shipped-XXXXXX")
trap 'rm -rf "$shipped"' EXIT
dpkg-deb -x "$deb" "$shipped"
desktop-file-validate "$shipped/usr/share/applications/de.brimtide.Kreisla.desktop"
report=$(appstreamcli validate --no-net "$shipped/usr/share/metainfo/de.brimtide.Kreisla.metainfo.xml" 2>&1) || {
  echo "$report"; exit 1; }
echo "$report"
if grep -q '^[EW]:' <<<"$report"; then echo "appstreamcli: errors or warnings" >&2; exit 1; fi

echo "== installed, its autopkgtest, removed"
installed_before=""
if [[ $(dpkg-query -W -f='${db:Status-Status}' kreisla 2>/dev/null) == installed ]]; then
  installed_before=$(dpkg-query -W -f='${Version}' kreisla)
  echo "kreisla $installed_before was installed before: this build replaces it for the tests and stays installed"
else
  trap 'rm -rf "$shipped"; $sudo apt-get -o DPkg::Lock::Timeout=300 remove -y -qq kreisla >/dev/null 2>&1 || true' EXIT
fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq --reinstall "$(realpath "$deb")"
# The test's dependencies are CI's own (scripts/deps.sh), so autopkgtest installs nothing new
# here; its own log is shown when the test fails.
log=$out/autopkgtest.log
rm -f "$log"
$sudo autopkgtest --quiet --log-file="$log" "$deb" "$out/kreisla_${version}.dsc" -- null || {
  status=$?
  echo "autopkgtest failed ($status); the end of $log:" >&2
  tail -n 80 "$log" >&2
  exit "$status"
}
if [[ -z $installed_before ]]; then
  KREISLA_PACKAGE_E2E=1 KREISLA_PACKAGE_REMOVE=1 E2E_WM=bare bash tests/e2e/package_e2e.sh
fi
