#!/usr/bin/env bash
# What apt installs for the game on a minimal Debian 12, against the floor of Qt 6 Widgets with
# fonts-dejavu-core: builds (once, then reuses) a minbase chroot with debootstrap and lets apt
# simulate each install there, summing the Installed-Size of every package it would add.
# Usage: scripts/footprint.sh [DEB|PACKAGE...]
#   a built .deb: its Depends and Recommends, as apt would install them;
#   package names: those (default: the game's runtime libraries and Depends as debian/control
#   names them). Prints packages and MiB for the floor, the game, and the difference.
# FOOTPRINT_CHROOT names the chroot directory (default /var/tmp/kreisla-footprint-chroot).
# Needs root (debootstrap, chroot) and the network once, for the chroot.
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
root=${FOOTPRINT_CHROOT:-/var/tmp/kreisla-footprint-chroot}
[ "$(id -u)" -eq 0 ] || { echo "footprint.sh: needs root (debootstrap, chroot)" >&2; exit 77; }
bash scripts/deps.sh debootstrap

# The mirror this machine's apt uses.
mirror=$(grep -hoE '(URIs:|deb) +https?://[^ ]+' /etc/apt/sources.list.d/* /etc/apt/sources.list 2>/dev/null |
  awk '{print $2}' | grep -v security | head -n 1 || true)
mirror=${mirror:-http://deb.debian.org/debian}

if [ ! -e "$root/.ready" ]; then
  rm -rf "$root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; exit 1; }
  chroot "$root" apt-get update -qq
  touch "$root/.ready"
fi

# Packages apt would add for ARGS, one per line.
added() { chroot "$root" apt-get install --simulate -qq "$@" 2>/dev/null | awk '$1 == "Inst" {print $2}' | sort -u; }
# Sum of Installed-Size (KiB) over the packages on stdin.
kib() {
  local sum=0 p s
  while read -r p; do
    if [[ -n $deb && $p == "$deb_name" ]]; then
      s=$(dpkg-deb -f "$deb" Installed-Size)   # the package itself, not in the archive
    else
      s=$(chroot "$root" apt-cache show --no-all-versions "$p" 2>/dev/null | awk '/^Installed-Size:/ {print $2; exit}')
    fi
    sum=$((sum + ${s:-0}))
  done
  echo "$sum"
}
line() {  # LABEL PACKAGES KIB
  printf '%-30s %+4d packages %+7.1f MiB\n' "$1" "$2" "$(echo "$3 / 1024" | bc -l)"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
deb="" deb_name=""
if [ $# -eq 1 ] && [[ $1 == *.deb ]]; then
  deb=$1
  deb_name=$(dpkg-deb -f "$deb" Package)
  cp "$1" "$root/tmp/game.deb"
  game=(/tmp/game.deb)
elif [ $# -gt 0 ]; then
  game=("$@")
else
  # What the program links (shlibs) plus what debian/control names.
  game=(libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 fonts-dejavu-core libpulse0 libasound2)
fi

for mode in --no-install-recommends --install-recommends; do
  added "$mode" libqt6widgets6 fonts-dejavu-core >"$tmp/floor"
  added "$mode" "${game[@]}" >"$tmp/game"
  fn=$(wc -l <"$tmp/floor") fk=$(kib <"$tmp/floor")
  gn=$(wc -l <"$tmp/game") gk=$(kib <"$tmp/game")
  echo "== apt-get install --simulate $mode"
  line "Qt 6 Widgets + fonts (floor)" "$fn" "$fk"
  line "the game" "$gn" "$gk"
  line "difference" $((gn - fn)) $((gk - fk))
  echo "  beyond the floor: $(comm -13 "$tmp/floor" "$tmp/game" | tr '\n' ' ')"
done
