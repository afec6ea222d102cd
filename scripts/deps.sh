#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, test and run the game and its setup program.
# Idempotent: when everything is present it only asks dpkg and returns. Given package names, it
# installs those instead (the packaging scripts name their own tools so).
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev libpulse-dev libasound2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core
  desktop-file-utils qt6-translations-l10n
  openbox wmctrl libglib2.0-bin dex qt6-wayland weston
  sway wtype grim python3
  # the end-to-end tests' session bus; with dbus-x11 a program that missed it would autolaunch one
  dbus-daemon dbus-x11
  # what a screen reader reads the game through (the accessibility tests)
  at-spi2-core python3-pyatspi
  clang libclang-rt-14-dev clang-tidy
  pulseaudio pulseaudio-utils pipewire wireplumber pipewire-pulse dbus-x11 debootstrap bc
)

[ $# -eq 0 ] || packages=("$@")
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
