#!/usr/bin/env bash
# A player's path through the accelerator keys: F1, Shift+F1, F2 to F7, Ctrl+P and Alt+F4, the
# arrows and Space on a piece, and the Difficulty command answered No, answered Yes and then
# cancelled, and used to change the board size, followed by New Game. The board's border is
# checked pixel by pixel against a table of where the layout puts it for each size.
# Usage: player_keys_e2e.sh KREISLA_BINARY HELP_DIR
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/player_lib.sh"
p_begin "$@"

# Where the layout puts the board's border, by the client area below the menu bar and the cell
# count, as "left top right bottom" within that area: the game's first size on a bare X server
# (390 x 448), and framed by openbox, whose frame comes out of the outer rectangle (388 x 423).
declare -A border_table=(
  [390x448/13]="11 30 377 396" [390x448/21]="14 33 373 392" [390x448/41]="8 27 379 398"
  [388x423/13]="10 17 376 383" [388x423/21]="13 21 372 380" [388x423/41]="28 35 358 365"
)

# Where the border's lines stand on the screen for N cells, the client area (all of the window
# below the menu bar, the status bar included) starting MENU pixels below the top of the main
# window: "left top right bottom".
border_for() {
  local n=$1 menu=$2 x y w h key l t r b
  read -r x y w h <<<"$(p_geometry "$wid")"
  key="${w}x$((h - menu))/$n"
  if [[ -z ${border_table[$key]:-} ]]; then
    e2e_fail "no border in the table for a client area of ${key%/*} and $n cells"
    echo none
    return
  fi
  read -r l t r b <<<"${border_table[$key]}"
  echo "$((x + l)) $((y + menu + t)) $((x + r)) $((y + menu + b))"
}

# The border for N cells is where the layout puts it: its four lines black, the pixels just
# outside them not, the cells inside white.
check_border() {
  local what=$1 n=$2 l t r b want found
  want=$(border_for "$n" "$menu")
  [[ $want != none ]] || return 0
  found=$(p_find_board || echo none)
  [[ $found == "$want" ]] || e2e_fail "$what: border at $found, the layout for $n cells puts it at $want"
  read -r l t r b <<<"$want"
  for px in "$l $(((t + b) / 2))" "$r $(((t + b) / 2))" "$(((l + r) / 2)) $t" "$(((l + r) / 2)) $b"; do
    [[ $(p_pixel $px) == 000000 ]] || e2e_fail "$what: no black border line at $px"
  done
  for px in "$((l - 1)) $(((t + b) / 2))" "$((r + 1)) $(((t + b) / 2))" "$(((l + r) / 2)) $((t - 1))"; do
    [[ $(p_pixel $px) != 000000 ]] || e2e_fail "$what: black outside the border at $px"
  done
}

# The value tooltip's left edge in the last screenshot (the tooltip's own yellow), or nothing.
tooltip_left() {
  local box
  box=$(convert "$root/screen.png" -fill black +opaque '#FFFFE1' -fill white -opaque '#FFFFE1' \
    -bordercolor black -border 1 -format '%@' info: 2>/dev/null) || return 0
  [[ $box =~ ^[0-9]+x[0-9]+\+([0-9]+)\+[0-9]+$ && $box != 0x0* ]] && echo $((BASH_REMATCH[1] - 1))
}

# The board-size trackbar's value tooltip, shown at 41, follows the thumb to 13 at the other end
# of the channel (a Wayland pop-up that is moved while shown stays where it first stood); then
# back to 41.
tooltip_follows() {
  local dialog=$1 at_end at_start
  at_end=$(tooltip_left)
  [[ -n $at_end ]] || { e2e_fail "the board size at 41 shows no value tooltip"; return 0; }
  p_key_to "$dialog" Home
  moved_left() { at_start=$(tooltip_left); [[ -n $at_start ]] && ((at_end - at_start >= 100 * p_scale)); }
  p_snap_until 3 moved_left || e2e_fail "the value tooltip stays at x $at_end (now ${at_start:-gone}) when the thumb goes from 41 to 13"
  p_snap options-tooltip-13
  p_key_to "$dialog" End
}

# The options dialog on the screen: the board-size trackbar moved by KEY (End: 41, Home: 13), OK.
change_board_size() {
  local key=$1 dialog
  p_key F6
  dialog=$(p_new_window "$wid") || { e2e_fail "F6: no options dialog"; return 0; }
  p_key_to "$dialog" alt+d "$key"
  p_snap "options-$key"
  [[ $key != End ]] || tooltip_follows "$dialog"
  p_key_to "$dialog" Return
  p_window_gone "$dialog" || e2e_fail "the options dialog stays open after OK"
}

# A box or dialog that a key opened: keeps a screenshot, answers it with KEYS.
answer() {
  local what=$1 w
  shift
  w=$(p_new_window "$wid") || { e2e_fail "$what: nothing opened"; return 1; }
  p_snap "$what"
  p_over_main "$w" || e2e_fail "$what: opens at $(p_geometry "$w"), away from the game at $(p_geometry "$wid")"
  p_key_to "$w" "$@"
  # On a loaded machine the first key can reach the box before it has the keyboard: a player
  # presses again, and so does this (said in the log, so a box that needs it always shows).
  if ! p_window_gone "$w" && p_visible "$w"; then
    echo "$what: still open after $*, pressed again" >&2
    p_key_to "$w" "$@"
  fi
  p_window_gone "$w" || { e2e_fail "$what: still open after $*"; return 1; }
}

e2e_start_game
p_key F7                                           # the Difficulty texts below are English
p_reg_becomes Language English || e2e_fail "F7 at the start: Language is $(p_reg Language)"
p_snap start
board=$(p_find_board) || e2e_stop "no board border on the screen"
empty=$(p_board_sum "$board")
geometry_checks=1
[[ $p_scale == 1 ]] || geometry_checks=0           # the layout is in logical pixels
if [[ $geometry_checks == 1 ]]; then
  if menu=$(p_menu_height); then
    check_border "21 cells at the start" 21
  else
    e2e_fail "no menu bar's end at the window's left edge"
    geometry_checks=0
  fi
fi

# Shift+F1 and F1 before any game.
p_key shift+F1
answer shift-F1-about Return
p_key F1
help=$(p_new_window "$wid") || e2e_fail "F1: no help window"
[[ $(e2e_title "${help:-0}") == *Help* ]] || e2e_fail "F1: not the English help"
p_snap F1-help
p_help_over_main "${help:-0}" ||
  e2e_fail "F1: the help opens at $(e2e_outer_geometry "${help:-0}"), not beside the game at $(e2e_outer_geometry "$wid")"
p_above "${help:-0}" "$wid" || e2e_fail "F1: the help opens behind the game"
p_key_to "${help:-$wid}" Escape
p_window_gone "${help:-0}" || e2e_fail "the help does not close on Escape"

# The game moved to the other side of the screen: the help opens beside it there, and keeps
# opening beside the game until the player moves it; then it opens where they left it. (Under
# sway the compositor places both.)
if [[ $E2E_WM != sway ]]; then
  moved_from() { [[ $(e2e_outer_geometry "$1") != "$2" ]]; }
  was=$(e2e_outer_geometry "$wid") game_was=$was game_inside=$(e2e_client_geometry "$wid")
  read -r _ _ gw _ <<<"$was"
  read -r sw _ <<<"$(e2e_screen_size)"
  e2e_move "$wid" $((sw - gw - 20)) 60
  e2e_wait_for 5 moved_from "$wid" "$was" || e2e_fail "the game did not move from $was"
  p_key F1
  help=$(p_new_window "$wid") || e2e_fail "F1 after the game moved: no help window"
  p_snap F1-help-after-move
  p_help_over_main "${help:-0}" ||
    e2e_fail "F1 after the game moved: the help opens at $(e2e_outer_geometry "${help:-0}"), not beside the game at $(e2e_outer_geometry "$wid")"
  was=$(e2e_outer_geometry "${help:-0}")
  e2e_move "${help:-0}" 30 40
  e2e_wait_for 5 moved_from "${help:-0}" "$was" || e2e_fail "the help did not move from $was"
  left=$(e2e_outer_geometry "${help:-0}")
  p_key_to "${help:-$wid}" Escape
  p_window_gone "${help:-0}" || e2e_fail "the moved help does not close on Escape"
  p_key F1
  help=$(p_new_window "$wid") || e2e_fail "F1 after the help was moved: no help window"
  p_snap F1-help-where-left
  kept() { [[ $(e2e_outer_geometry "${help:-0}") == "$left" ]]; }
  e2e_wait_for 3 kept || e2e_fail "the help moved to $left opens again at $(e2e_outer_geometry "${help:-0}")"
  p_key_to "${help:-$wid}" Escape
  p_window_gone "${help:-0}" || e2e_fail "the help does not close on Escape"
  # The game back where the board was found (xdotool places the window's inside).
  read -r gx gy _ <<<"$game_inside"
  e2e_move "$wid" "$gx" "$gy"
  back() { [[ $(e2e_outer_geometry "$wid") == "$game_was" ]]; }
  e2e_wait_for 5 back || e2e_stop "the game did not move back to $game_was: $(e2e_outer_geometry "$wid")"
fi

# F2 typed straight after the help closed, to whatever has the keyboard: the game must have it
# back. Then the pause keys: F3 and Ctrl+P each stop the piece and start it again.
e2e_key_here F2
if ! p_board_moving "$board"; then
  e2e_fail "after the help closed the keyboard does not reach the game"
  p_key F2
  p_board_moving "$board" || e2e_fail "F2: no piece flies"
fi
for k in F3 ctrl+p; do
  p_key "$k"
  p_board_still "$board" || e2e_fail "$k: the piece still flies"
  p_key "$k"
  p_board_moving "$board" || e2e_fail "second $k: the piece stands still"
done
# The piece moved, turned and dropped: blocks of the palette's main colours on the board, and
# the next piece flies.
p_key Left Right Up Down space
block_colours() {
  convert "$root/screen.png" -format %c histogram:info:- | grep -q -E '#(FF0000|4040FF|00FF00)'
}
p_snap_until 5 block_colours || e2e_fail "no block colours on the board after a drop"
p_board_moving "$board" || e2e_fail "no piece flies after the drop"
# About during play pauses the game while it is open.
p_key shift+F1
if about=$(p_new_window "$wid"); then
  p_board_still "$board" || e2e_fail "the game runs on while About is open"
  p_key_to "$about" Return
  p_window_gone "$about" || e2e_fail "About stays open"
  p_board_moving "$board" || e2e_fail "the game does not go on after About"
else
  e2e_fail "Shift+F1 during play: no About"
fi
p_key F5
answer F5-highscores Escape
p_board_moving "$board" || e2e_fail "the game does not go on after the table"

# Difficulty during play, answered No: the game goes on, nothing stored changes.
options_before=$(p_reg Options)
p_key F6
answer F6-question-no n
p_board_moving "$board" || e2e_fail "F6, No: the game does not go on"
# Yes, then Cancel: the game has ended and the board is empty; the options are unchanged.
p_key F6
answer F6-question-yes y
answer F6-options-cancel Escape
board_empty() { [[ $(p_board_sum "$board") == "$empty" ]]; }
p_snap_until 3 board_empty || e2e_fail "F6, Yes, Cancel: the board is not empty"
p_board_still "$board" || e2e_fail "F6, Yes, Cancel: the game still runs"
[[ $(p_reg Options) == "$options_before" ]] || e2e_fail "F6, Cancel: the options changed to $(p_reg Options)"

# New board sizes, each confirmed, then New Game at that size.
for case in "End 41" "Home 13"; do
  read -r key n <<<"$case"
  change_board_size "$key"
  [[ $(p_reg Options | cut -d, -f3) == $(printf '%05d' "$n") ]] ||
    e2e_fail "board size $n not stored: Options $(p_reg Options)"
  if [[ $geometry_checks == 1 ]]; then
    border_is_for() { [[ $(p_find_board || echo none) == "$(border_for "$n" "$menu")" ]]; }
    p_snap_until 3 border_is_for || true
    check_border "$n cells, after OK" "$n"
  fi
  p_snap "board-$n-empty"
  board=$(p_find_board) || board=$(border_for "$n" "${menu:-0}")
  empty_now=$(p_board_sum "$board")
  p_key F2
  piece_shown() { [[ $(p_board_sum "$board") != "$empty_now" ]]; }
  p_snap_until 3 piece_shown || e2e_fail "$n cells: no piece after New Game"
  p_snap "board-$n-playing"
  [[ $geometry_checks == 1 ]] && check_border "$n cells, New Game" "$n"
  p_board_moving "$board" || e2e_fail "$n cells: no piece flies"
  # F4 ends the game with its box, so that the next F6 asks nothing.
  p_key F4
  answer "F4-end-game-$n" Return
  p_board_still "$board" || e2e_fail "$n cells: the game goes on after F4"
done

# F7 twice ends in the language it began with.
p_key F7
p_reg_becomes Language Deutsch || e2e_fail "F7: Language is $(p_reg Language)"
german_title() { [[ $(e2e_title "$wid") == "Kreisla '97 (Nächster Highscore: "* ]]; }
e2e_wait_for 5 german_title || e2e_fail "F7: title $(e2e_title "$wid")"
p_key F7
p_reg_becomes Language English || e2e_fail "second F7: Language is $(p_reg Language)"

# Alt+F4 during a game: the game ends, the table is written unchanged, the size kept.
p_key F2
p_board_moving "$board" || e2e_fail "F2 before Alt+F4: no piece flies"
p_key alt+F4
p_expect_exit "Alt+F4 during play"
[[ $(stat -c %s highs.kla 2>/dev/null) == 550 ]] || e2e_fail "no highscore file of 550 bytes"
[[ $(grep -c -E '^(Noch nicht belegt|Not used) ' highs.kla) == 10 ]] ||
  e2e_fail "the highscore file does not hold the ten placeholder rows it began with"
[[ $(p_reg Options | cut -d, -f3) == 00013 ]] || e2e_fail "the board size is not kept: $(p_reg Options)"
e2e_finish "player keys"
