#!/usr/bin/env bash
# The game as a native Wayland client under a headless weston (E2E_WM=weston): it starts, paints
# its board (a picture of the compositor's output), its dialogs and boxes are transient children
# of the game window, and SIGTERM (a session's end) closes it in order, its files written and its
# stored position kept (a Wayland client cannot learn its place). Skipped (77) where weston or
# Qt's Wayland platform cannot start.
# Usage: wayland_e2e.sh KREISLA_BINARY TRANSIENT_TEST_BINARY
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
game=$(realpath "$1")
transient_test=$(realpath "$2")
E2E_WM=${E2E_WM:-weston}
. "$(dirname "$0")/lib.sh"
[[ $E2E_WM == weston ]] || { echo "SKIP: a weston script (E2E_WM=weston), not $E2E_WM"; exit 77; }
e2e_init
e2e_start_display 1280x1024x24
e2e_start_game

# The board: a white square of 21 cells, framed in black, on the light grey client area. The
# window shows before its board is painted: pictures are taken until the board is there.
colour_count() {
  convert "$root/screen.png" -format %c histogram:info:- |
    grep -i -E "#$1( |$)" | awk '{s += $1} END {print s + 0}' | tr -d :
}
board_painted() {
  e2e_snap "$root/screen.png" || return 1
  white=$(colour_count FFFFFF) grey=$(colour_count C0C0C0)
  ((white > 100000 && grey > 5000))
}
white=0 grey=0
e2e_wait_for 20 board_painted ||
  e2e_fail "no board on the screen: $white white pixels (a board has more than 100000), $grey light grey (more than 5000)"
[[ -z ${E2E_SHOTS:-} ]] || cp "$root/screen.png" "$E2E_SHOTS/$(e2e_variant)-board.png"

# Dialogs and boxes over the game window, as the compositor sees them.
# It runs beside the data directory, which it must not write into.
(cd "$root" && "$transient_test" --gtest_filter='window_transient.*' >"$root/transient.log" 2>&1) ||
  e2e_fail "dialogs are no transient children under Wayland: $(grep -E 'Failure|Expected|Which is' "$root/transient.log" | head -n 5)"

kill -TERM "$game_pid"
e2e_wait_gone "$game_pid" 10 || e2e_stop "the game did not end within 10 s of SIGTERM"
status=0
wait "$game_pid" || status=$?
e2e_forget "$game_pid"
((status == 0)) || e2e_fail "exit status $status on SIGTERM: $(tail -n 3 "$root/game.log")"
grep -qxF '"LastPos"="00010,00010,00400,00476"' "$e2e_reg" ||
  e2e_fail "stored rectangle after SIGTERM: $(grep LastPos "$e2e_reg" || echo none)"
[[ $(stat -c %s "$root/work/highs.kla" 2>/dev/null) == 550 ]] || e2e_fail "the highscore file was not written"
e2e_finish "the game on weston"
