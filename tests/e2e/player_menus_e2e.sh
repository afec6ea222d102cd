#!/usr/bin/env bash
# A player's path through the menus: every item of the three pop-ups, in German and in English,
# once clicked with the mouse and once chosen by its mnemonic (Alt+letter, then the item's
# letter); each one checked by what it does on the screen and in the files. Then the arrow keys
# across the menu bar, and Exit by mouse and by mnemonic in both languages. Under sway a menu's
# pop-up is no window of the compositor's tree: its place cannot be learnt, so there every item
# is chosen by its mnemonics (and the seat has no pointer to click with) and the arrow-key ring
# is left out.
# Usage: player_menus_e2e.sh KREISLA_BINARY HELP_DIR
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/player_lib.sh"
p_begin "$@"

# The menus: pop-up mnemonics, item mnemonics, and each item's row (its centre, in logical
# pixels from the pop-up's top).
declare -A popup_key=([de0]=s [de1]=e [de2]=question [en0]=g [en1]=o [en2]=question)
declare -A item_key=(
  [de0]="n p b h e" [de1]="s p" [de2]="h k"
  [en0]="n p e v x" [en1]="d l" [en2]="h a")
rows=("10 31 52 75 98" "10 31" "10 33")
declare -A title_x  # where each pop-up's title stands in the menu bar, from the main window's left

lang() { [[ $(p_reg Language) == English ]] && echo en || echo de; }

# F7, then the wait until the store holds the other language: every step after it picks its keys
# by the stored language.
press_f7() {
  local switched=English
  [[ $(lang) == en ]] && switched=Deutsch
  p_key F7
  p_reg_becomes Language "$switched" || e2e_fail "F7 did not switch the stored language to $switched"
}

# Opens pop-up MENU by its mnemonic and prints the pop-up window's id.
open_by_key() {
  p_key "alt+${popup_key[$(lang)$1]}"
  p_new_window "$wid"
}

# Learns where the pop-up titles stand, from where their pop-ups open.
learn_titles() {
  [[ $E2E_WM != sway ]] || return 0
  local m popup px wx
  read -r wx _ _ _ <<<"$(p_geometry "$wid")"
  for m in 0 1 2; do
    popup=$(open_by_key "$m") || { e2e_fail "$(lang): pop-up $m does not open by its mnemonic"; continue; }
    read -r px _ _ _ <<<"$(p_geometry "$popup")"
    title_x[$m]=$((px - wx + 8 * p_scale))
    e2e_key_here Escape
    p_window_gone "$popup" || e2e_key_here Escape
  done
}

# Chooses item ITEM of pop-up MENU, by "mouse" or by "key".
choose() {
  local how=$1 m=$2 i=$3 popup row keys
  if [[ $E2E_WM == sway ]]; then
    read -r -a keys <<<"${item_key[$(lang)$m]}"
    e2e_menu_key "$wid" "alt+${popup_key[$(lang)$m]}" "${keys[$i]}"
    return 0
  fi
  if [[ $how == mouse ]]; then
    p_click "$wid" "${title_x[$m]:-20}" $((9 * p_scale))
    popup=$(p_new_window "$wid") || { e2e_fail "$(lang): pop-up $m does not open on a click"; return 0; }
    read -r -a row <<<"${rows[$m]}"
    p_click "$popup" $((40 * p_scale)) $((${row[$i]} * p_scale))
  else
    popup=$(open_by_key "$m") || { e2e_fail "$(lang): pop-up $m does not open by its mnemonic"; return 0; }
    read -r -a keys <<<"${item_key[$(lang)$m]}"
    e2e_key_here "${keys[$i]}"
  fi
  p_window_gone "$popup" || { e2e_fail "$(lang) $how: pop-up $m stays open after item $i"; e2e_key_here Escape; }
}

# A window that the command opened: checks its title, keeps a screenshot, closes it with KEY.
expect_window() {
  local what=$1 pattern=$2 key=$3 w name
  w=$(p_new_window "$wid") || { e2e_fail "$what: no window opened"; return 0; }
  name=$(e2e_title "$w")
  [[ $name == $pattern ]] || e2e_fail "$what: window titled '$name', not $pattern"
  if [[ $pattern == "$help" ]]; then
    p_help_over_main "$w" ||
      e2e_fail "$what: opens at $(e2e_outer_geometry "$w"), not beside the game at $(e2e_outer_geometry "$wid")"
  else
    p_over_main "$w" || e2e_fail "$what: opens at $(p_geometry "$w"), away from the game at $(p_geometry "$wid")"
  fi
  p_snap "$what"
  p_key_to "$w" "$key"
  p_window_gone "$w" || e2e_fail "$what: $key does not close it"
}

# Every item but Exit, the language switch last; BOARD is the border found at the start.
walk_menus() {
  local how=$1 l before after
  l=$(lang)
  local product="Kreisla '97" help="*Hilfe*"
  [[ $l == en ]] && product="Whirlytiles '97" help="*Help*"

  choose "$how" 2 0
  expect_window "$l-$how-help" "$help" Escape
  choose "$how" 2 1
  expect_window "$l-$how-about" "Information" Return
  choose "$how" 0 3
  expect_window "$l-$how-highscores" "$product" Escape
  choose "$how" 1 0
  expect_window "$l-$how-options" "$product - *" Escape

  p_snap
  before=$(p_board_sum "$board")
  choose "$how" 0 0                                  # New Game
  blocks_shown() { [[ $(p_board_sum "$board") != "$before" ]]; }
  p_snap_until 3 blocks_shown || e2e_fail "$l $how: New Game put no blocks on the board"
  p_snap "$l-$how-new-game"
  p_board_moving "$board" || e2e_fail "$l $how: no piece flies after New Game"
  choose "$how" 0 1                                  # Pause
  p_board_still "$board" || e2e_fail "$l $how: the piece still flies after Pause"
  choose "$how" 0 1                                  # and on again
  p_board_moving "$board" || e2e_fail "$l $how: the piece stands still after the second Pause"

  choose "$how" 0 2                                  # End Game: its box, answered
  expect_window "$l-$how-end-game" "$product" Return
  p_board_still "$board" || e2e_fail "$l $how: the piece still flies after End Game"

  choose "$how" 1 1                                  # Language
  # Everything after this goes by the stored language (lang): wait until it is written.
  local switched=English
  [[ $l == en ]] && switched=Deutsch
  p_reg_becomes Language "$switched" || e2e_fail "$l $how: Language did not switch the stored language"
  local want_title="Kreisla '97"
  [[ $(lang) == en ]] && want_title="Whirlytiles '97"
  title_switched() { [[ $(e2e_title "$wid") == "$want_title"* ]]; }
  e2e_wait_for 5 title_switched || e2e_fail "$l $how: title $(e2e_title "$wid") after the switch, not $want_title"
  learn_titles
}

# The arrow keys move along the menu bar in one ring: the first pop-up, the second, "?", the first
# again; Left goes back, and from the first to "?", which stands at the right end.
arrow_ring() {
  if [[ $E2E_WM == sway ]]; then
    echo "sway: pop-ups are not in the compositor's tree: the arrow-key ring is not checked"
    return 0
  fi
  local l popup xs=() x wx ww
  l=$(lang)
  read -r wx _ ww _ <<<"$(p_geometry "$wid")"
  popup=$(open_by_key 0) || { e2e_fail "$l: no pop-up for the arrow keys"; return 0; }
  for step in 1 2 3 4 5; do
    read -r x _ _ _ <<<"$(p_geometry "$popup")"
    xs+=("$x")
    if [[ $step == 3 ]]; then
      p_snap "$l-arrow-help-menu"
      p_on_screen "$popup" || e2e_fail "$l: the third pop-up opens at $(p_geometry "$popup"), not inside the screen"
    fi
    e2e_key_here Right
    p_window_gone "$popup" || true
    popup=$(p_new_window "$wid") || { e2e_fail "$l: no pop-up after Right"; break; }
  done
  e2e_key_here Left
  p_window_gone "$popup" || true
  if popup=$(p_new_window "$wid"); then
    read -r x _ _ _ <<<"$(p_geometry "$popup")"
    xs+=("$x")
  fi
  e2e_key_here Escape Escape
  p_window_gone "$popup" || true
  echo "pop-up positions ($l): ${xs[*]}"
  # Three distinct pop-ups, left to right, then the first again; Left from Spiel back to "?".
  [[ ${#xs[@]} == 6 && ${xs[0]} -lt ${xs[1]} && ${xs[1]} -lt ${xs[2]} && ${xs[3]} == "${xs[0]}" &&
     ${xs[4]} == "${xs[1]}" && ${xs[5]} == "${xs[1]}" ]] ||
    e2e_fail "$l: Right does not go from the first pop-up to the second, to '?' and round again, Left back (pop-ups at x ${xs[*]})"
  [[ ${#xs[@]} -ge 3 && ${xs[2]} -gt $((wx + ww / 2)) ]] ||
    e2e_fail "$l: the '?' pop-up does not open at the right end of the menu bar"
  # Left from the first pop-up: the ring's other way round.
  popup=$(open_by_key 0) || return 0
  e2e_key_here Left
  p_window_gone "$popup" || true
  if popup=$(p_new_window "$wid"); then
    read -r x _ _ _ <<<"$(p_geometry "$popup")"
    [[ ${#xs[@]} -ge 3 && $x == "${xs[2]}" ]] || e2e_fail "$l: Left from the first pop-up does not reach '?'"
  fi
  e2e_key_here Escape Escape
  p_window_gone "$popup" || true
}

# Exit from the menu in a fresh start: the game ends at once and writes its files.
exit_by() {
  local how=$1 want=$2
  rm -f highs.kla
  e2e_start_game
  [[ $(lang) == "$want" ]] || press_f7
  learn_titles
  choose "$how" 0 4
  p_expect_exit "Exit by $how ($want)"
  [[ $(stat -c %s highs.kla 2>/dev/null) == 550 ]] || e2e_fail "Exit by $how ($want): no highscore file of 550 bytes"
  [[ -n $(p_reg LastPos) ]] || e2e_fail "Exit by $how ($want): no LastPos"
}

e2e_start_game
p_snap start
board=$(p_find_board) || e2e_stop "no board border on the screen"
learn_titles
walk_menus mouse     # German -> English
walk_menus key       # English -> German
walk_menus key       # German -> English
walk_menus mouse     # English -> German
arrow_ring
press_f7
arrow_ring
press_f7
p_key alt+F4
p_expect_exit "Alt+F4 after the menus"

exit_by mouse de
exit_by key de
exit_by mouse en
exit_by key en
e2e_finish "player menus"
