#!/usr/bin/env bash
# The game's dialogs as a desktop shows them: About (Shift+F1), Difficulty (F6) and the highscore
# table (F5) opened with their keys on a 1280 x 1024 screen, at Qt's scale 1 and then 2 in one
# run (under sway the output's scale stands for Qt's: sway at 1, sway2 at 2). Each dialog lies
# wholly on the screen and over the game window; F2 sent to the game window while one is open
# starts no game. Screenshots of every dialog land in E2E_SHOTS.
# Usage: dialogs_e2e.sh KREISLA_BINARY
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/player_lib.sh"
E2E_SCREEN=${E2E_SCREEN:-1280x1024x24}   # the game at scale 2 is 800 x 952 screen pixels
p_begin "$1"

scales="1 2"
[[ $E2E_WM != sway ]] || scales=1

# Whether a dialog's centre lies over the game window: it centres itself over the game, and the
# screen's edge may push it aside, never off the game. (Under sway the compositor places it.)
centred_over_game() {
  [[ $E2E_WM != sway ]] || return 0
  local x y w h gx gy gw gh
  read -r x y w h <<<"$(p_geometry "$1")"
  read -r gx gy gw gh <<<"$(p_geometry "$wid")"
  ((x + w / 2 >= gx && x + w / 2 <= gx + gw && y + h / 2 >= gy && y + h / 2 <= gy + gh))
}

# The three dialogs at one scale, each opened, checked and closed with Escape.
check_dialogs() {
  local scale=$1 entry keys name d at
  for entry in "shift+F1:about" "F6:options" "F5:table"; do
    keys=${entry%%:*} name=${entry#*:} at="scale $scale, $name"
    p_key "$keys"
    d=$(p_new_window "$wid") || { e2e_fail "$at: $keys opened no dialog"; continue; }
    p_snap "$name-$scale"
    if ! p_on_screen "$d"; then
      e2e_fail "$at: the dialog at $(p_geometry "$d") is not wholly on the $(e2e_screen_size | tr ' ' x) screen"
    elif ! p_over_main "$d" || ! centred_over_game "$d"; then
      e2e_fail "$at: the dialog at $(p_geometry "$d") is not over the game at $(p_geometry "$wid")"
    fi
    # New Game sent to the game window itself while the dialog is open does nothing.
    e2e_key_behind "$wid" F2
    e2e_key "$d" Escape
    p_window_gone "$d" || e2e_stop "$at: the dialog did not close on Escape"
    [[ $(e2e_title "$wid") != *Highscore* ]] || e2e_fail "$at: F2 started a game behind the dialog"
  done
}

for scale in $scales; do
  if [[ $scale != 1 ]]; then
    kill -TERM "$game_pid"
    p_expect_exit "SIGTERM before scale $scale"
    # Each scale starts as a first start: the rectangle stored at the last scale is left out.
    rm -rf "$XDG_CONFIG_HOME/Brimtide"
  fi
  QT_SCALE_FACTOR=$scale e2e_start_game
  check_dialogs "$scale"
done
e2e_finish "dialogs"
