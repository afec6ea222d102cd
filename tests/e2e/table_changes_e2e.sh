#!/usr/bin/env bash
# What the highscore table's changes show a player: the title's next highscore follows a result
# entered and an import at once; End Game with no game running shows its box but offers the
# result just entered no second time; an imported file's control characters reach neither the
# table nor the highscore file, while the letters of a file from a copy on another code page
# (bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D) reach both as they were.
# Usage: table_changes_e2e.sh KREISLA_BINARY
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/player_lib.sh"
p_begin "$@"

p_write_low_highscores highs.kla
# Another installation's ten results, one name with a terminal's escape sequences, a bell and a
# form feed in it, one written by a Central European copy (T and t with caron, Z with caron).
cz_name=$'\x8Duk \x9Dap \x8Fe\x81\x90'
{
  printf '%-30s%020d%03d\r\n' $'\e[2J\e]0;Evil\a' 9500 3
  printf '%-30s%020d%03d\r\n' $'Form\ffeed' 9000 3
  LC_ALL=C printf '%-30s%020d%03d\r\n' "$cz_name" 8500 3
  for score in 8000 7500 7000 6500 6000 5500 5000; do
    printf '%-30s%020d%03d\r\n' "Other $score" "$score" 2
  done
} >other.kla

# The number the title shows as the next highscore, waiting up to 3 s for it to become WANT.
title_number_becomes() {
  local want=$1 _ got
  for _ in $(seq 30); do
    got=$(xdotool getwindowname "$wid" | sed -n 's/.*: \(-\{0,1\}[0-9]*\))$/\1/p')
    [[ $got == "$want" ]] && return 0
    sleep 0.1
  done
  echo "${got:-none}"
  return 1
}

e2e_start_game
p_key F2
got=$(title_number_becomes -1) || e2e_fail "the title at a new game shows $got, not -1"
p_key F4
box=$(p_new_window "$wid") || e2e_fail "no game-over box"
p_key_to "$box" Return
if dlg=$(p_new_window "$wid" "$box"); then
  xdotool windowfocus --sync "$dlg" 2>/dev/null || true
  xdotool type --delay 30 "Bob"
  p_key_to "$dlg" Return
  p_window_gone "$dlg" || e2e_fail "the name dialog does not close"
fi
table=$(p_new_window "$wid" "$box" "$dlg") || e2e_fail "no highscore table after the name"
# The table dialog is open: the title behind it already counts the result just entered.
got=$(title_number_becomes 0) || e2e_fail "the title after a result shows $got, not 0"
p_snap title-after-result
p_key_to "$table" Escape
p_window_gone "$table" || e2e_fail "the table does not close"

# End Game again, no game running: the box, and nothing after it.
p_key F4
box=$(p_new_window "$wid") || e2e_fail "no game-over box without a game"
p_snap end-game-again
p_key_to "$box" Return
p_window_gone "$box" || e2e_fail "the game-over box does not close"
sleep 1.5
if other=$(p_new_window "$wid" "$box" 2>/dev/null) && [[ -n $other ]]; then
  p_snap offered-again
  e2e_fail "End Game with no game running offered the result again ($(xdotool getwindowname "$other"))"
  p_key_to "$other" Return
fi
for _ in $(seq 30); do [[ -z $(p_windows | grep -v -x "$wid") ]] && break; sleep 0.2; done

# F5, Import: the title shows the new lowest row while the table is still open.
p_key F5
if table=$(p_new_window "$wid"); then
  p_key_to "$table" alt+i
  if files=$(p_new_window "$wid" "$table"); then
    p_key_to "$files" ctrl+a
    xdotool type --delay 20 "$root/work/other.kla"
    p_key_to "$files" Return
    p_window_gone "$files" || e2e_fail "the import's file dialog stays open"
  fi
  got=$(title_number_becomes 5000) || e2e_fail "the title after the import shows $got, not 5000"
  p_snap title-after-import
  p_key_to "$table" Escape
  p_window_gone "$table" || e2e_fail "the table does not close after the import"
else
  e2e_fail "F5 shows no table"
fi
p_key alt+F4
p_expect_exit "Alt+F4"

[[ $(grep -c -a '^Bob ' highs.kla) == 0 ]] || e2e_fail "Bob still in the table after the import: $(cat -v highs.kla)"
LC_ALL=C grep -q -a $'[\x01-\x1f\x7f]' <(tr -d '\r\n' <highs.kla) &&
  e2e_fail "control characters in the highscore file: $(cat -v highs.kla | head -n 2)"
grep -q -a '^?\[2J?\]0;Evil? ' highs.kla || e2e_fail "the escape sequence's name: $(head -n 1 highs.kla | cat -v)"
grep -q -a '^Form?feed ' highs.kla || e2e_fail "the form feed's name: $(sed -n 2p highs.kla | cat -v)"
LC_ALL=C grep -q -a "^$cz_name " highs.kla || e2e_fail "the other code page's name: $(sed -n 3p highs.kla | cat -v)"
e2e_finish "table changes"
