#!/usr/bin/env bash
# The installed package as a player meets it: /usr/games/kreisla started from a fresh home with
# the home as its working directory, as a menu starts it. Its window carries the desktop entry's
# class, F1 opens the installed German help, a result lands in $XDG_DATA_HOME/kreisla/highs.kla
# (made 0700 on the first start), nothing is written into the home itself nor any installation
# taken note of, and the readme tells of this copy, not of the setup's. With
# KREISLA_PACKAGE_REMOVE=1 it then removes the package (apt-get remove) and checks that the
# player's files are still there.
#
# Runs only when asked (KREISLA_PACKAGE_E2E=1, as scripts/package_check.sh does) and the package
# is installed: a developer's machine with a package of another build must not test that one.
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
. "$(dirname "$0")/result_lib.sh"

game=${1:-/usr/games/kreisla}
id=de.brimtide.Kreisla
[[ ${KREISLA_PACKAGE_E2E:-} == 1 ]] || { echo "SKIP: set KREISLA_PACKAGE_E2E=1 to test the installed package"; exit 77; }
[[ -x $game ]] || { echo "SKIP: $game is not installed"; exit 77; }

e2e_init
e2e_start_display
data=$XDG_DATA_HOME/kreisla
cd "$HOME"
home_before=$(ls -A "$HOME" | sort | tr '\n' ' ')

# First start: the class the desktop entry names, the help found where the package put it.
e2e_start_game
class=$(xprop -id "$wid" WM_CLASS | sed 's/.*= //')
[[ $class == "\"kreisla\", \"$id\"" ]] || e2e_fail "WM_CLASS is $class, not the desktop entry's $id"
grep -qx "StartupWMClass=$id" /usr/share/applications/$id.desktop || e2e_fail "the desktop entry names another class"
sleep 0.5
e2e_key "$wid" F1
help=$(e2e_other_window "$game_pid" "$wid") || e2e_fail "F1: no help window"
title=$(xdotool getwindowname "$help")
[[ $title == "Kreisla '97 – Hilfe" ]] || e2e_fail "F1: the help window is titled '$title'"
sleep 0.3
e2e_shot help
e2e_key "$help" Escape
[[ -d $data && $(stat -c %a "$data") == 700 && $(stat -c %U "$data") == "$(id -un)" ]] ||
  e2e_fail "$data is not the player's own 0700 folder: $(stat -c '%a %U' "$data" 2>&1)"
e2e_key "$wid" alt+F4
e2e_wait_gone "$game_pid" 10 || e2e_stop "the game did not end on Alt+F4"
e2e_forget "$game_pid"

# Second start: a result entered lands in the data home's table.
for i in $(seq 0 9); do printf '%-30s%020d%03d\r\n' "Seed $i" -1 0; done >"$data/highs.kla"
e2e_start_game
e2e_enter_result "$game_pid" "$wid" "Paket Spielerin" result
grep -q -a "^Paket Spielerin " "$data/highs.kla" || e2e_fail "the result is not in $data/highs.kla"
e2e_key "$wid" alt+F4
e2e_wait_gone "$game_pid" 10 || e2e_stop "the game did not end on Alt+F4"
e2e_forget "$game_pid"

# Nothing in the home itself; the store holds no data path and no installation marker, so that a
# setup finds no installation anywhere.
home_after=$(ls -A "$HOME" | sort | tr '\n' ' ')
[[ $home_after == "$home_before" ]] || e2e_fail "the home gained files: '$home_before' became '$home_after'"
registry=$XDG_CONFIG_HOME/kreisla
grep -q '"Language"' "$registry/current_user.txt" || e2e_fail "no settings were stored"
! grep -q DataPath "$registry/current_user.txt" || e2e_fail "a DataPath was stored: $(grep DataPath "$registry/current_user.txt")"
! grep -rqs 'V1.00' "$XDG_CONFIG_HOME" || e2e_fail "an installation marker was stored"

# The readme is the packaged copy's own: no setup to run, and this copy's files where it has just
# kept them; the manual page points to it.
readme=$(compgen -G "/usr/share/doc/kreisla/README*" | head -n 1) || e2e_fail "no README in /usr/share/doc/kreisla"
if [[ -n $readme ]]; then
  text=$(zcat -f "$readme")
  ! grep -q 'Setup\.exe' <<<"$text" || e2e_fail "$readme tells the player to run the setup"
  grep -qF "~/${data#"$HOME"/}/highs.kla" <<<"$text" || e2e_fail "$readme does not name ~/${data#"$HOME"/}/highs.kla"
  grep -qF "~/${registry#"$HOME"/}/" <<<"$text" || e2e_fail "$readme does not name ~/${registry#"$HOME"/}/"
  zcat -f /usr/share/man/man6/kreisla.6* | grep -qxF ".I $readme" || e2e_fail "the manual page does not point to $readme"
fi

if [[ ${KREISLA_PACKAGE_REMOVE:-} == 1 ]]; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=300 remove -y -qq kreisla >"$root/remove.log" 2>&1 || e2e_fail "apt-get remove: $(tail -n 3 "$root/remove.log")"
  [[ ! -e $game ]] || e2e_fail "$game is still there after the removal"
  grep -q -a "^Paket Spielerin " "$data/highs.kla" || e2e_fail "the removal took the player's highscores"
  [[ -s $registry/current_user.txt ]] || e2e_fail "the removal took the player's settings"
fi
e2e_finish "package_e2e"
