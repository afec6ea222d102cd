#!/usr/bin/env bash
# A player's path through the highscore dialogs, in German and in English: a finished game earns
# a place (the table holds only results below zero), the name dialog's Help is opened, scrolled,
# turned back to its contents and closed while the dialog stays open, Escape is ignored, a name
# with an umlaut is exported; the table dialog opens its own help, and F5's table imports a file
# of the game's format. Then the highscore file and the export file are checked byte for byte.
# Usage: player_dialogs_e2e.sh KREISLA_BINARY HELP_DIR
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/player_lib.sh"
p_begin "$@"

p_write_low_highscores highs.kla
# Four results of another installation, in the data directory.
for row in "Imported A:5000:3" "Imported B:4000:2" "Imported C:3000:2" "Imported D:2000:1"; do
  IFS=: read -r name score level <<<"$row"
  printf '%-30s%020d%03d\r\n' "$name" "$score" "$level"
done >other.kla

# The window functions WIN asks the window manager for (its Motif hint), as a number; "all"
# when it asks for none in particular, which is every function.
asked_functions() {
  local hints flags functions
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r flags functions _ <<<"$hints"
  if [[ -n $flags ]] && ((flags & 1)); then echo $((functions)); else echo all; fi
}

# Under a window manager, a box or dialog of the game asks for no button it cannot honour: no
# resizing, minimising or maximising (a minimised modal box would block the game unseen), and a
# close box only where closing does something (NO_CLOSE: the name dialog, which ignores it).
check_functions() {
  local what=$1 win=$2 no_close=${3:-} f
  [[ $E2E_WM == openbox ]] || return 0   # X window hints: only a window manager on X reads them
  f=$(asked_functions "$win")
  if [[ $f == all ]] || ((f & (0x2 | 0x8 | 0x10))); then
    e2e_fail "$what: asks the window manager for the functions $f (resize, minimise or maximise among them)"
  elif [[ -n $no_close ]] && ((f & 0x20)); then
    e2e_fail "$what: asks for a close box that does nothing (functions $f)"
  fi
}

# A dialog of the game that just opened (none of the given windows): checks that it stands over
# the game and keeps a screenshot.
dialog() {
  local what=$1 w
  shift
  # shellcheck disable=SC2086
  w=$(p_new_window "$wid" $helps "$@") || { e2e_fail "$what: did not open"; return 1; }
  p_snap "$what"
  p_over_main "$w" || e2e_fail "$what: opens at $(p_geometry "$w"), away from the game at $(p_geometry "$wid")"
  echo "$w"
}

# A checksum of what window WIN shows where window OVER (the dialog, whose caret blinks) does not
# cover it: the largest strip of WIN above, below, left or right of OVER.
window_sum() {
  local x y w h ox oy ow oh best=0 crop="" c cx cy cw ch
  p_snap
  read -r x y w h <<<"$(p_geometry "$1")"
  read -r ox oy ow oh <<<"$(p_geometry "$2")"
  local below=$((oy + oh > y ? oy + oh : y)) right=$((ox + ow > x ? ox + ow : x))
  for c in "$x $y $w $((oy - y < h ? oy - y : h))" "$x $below $w $((y + h - below))" \
           "$x $y $((ox - x < w ? ox - x : w)) $h" "$right $y $((x + w - right)) $h"; do
    read -r cx cy cw ch <<<"$c"
    ((cw > 0 && ch > 0 && cw * ch > best)) && { best=$((cw * ch)); crop=$c; }
  done
  [[ -n $crop ]] || crop="$x $y $w $h"
  # shellcheck disable=SC2086
  p_region_sum $crop
}

# The table's "?" button, clicked where its template puts it: 270, 10, 20 x 19 of a dialog of
# 300 x 233 units. It has no mnemonic, so no key reaches it.
click_table_help() {
  local x y w h
  read -r x y w h <<<"$(p_geometry "$1")"
  p_click "$1" $((w * 280 / 300)) $((h * 39 / 466))
}

# The help opened from dialog DLG by KEY (or by OPEN, a command given DLG): it opens at the
# highscore topic, scrolls with the mouse wheel, goes back to its contents and closes, and the
# dialog stays open all along.
help_from_dialog() {
  local what=$1 dlg=$2 key=$3 contents_key=$4 help first scrolled x y w h
  if [[ $key == click:* ]]; then
    "${key#click:}" "$dlg" || { echo "$what: its help is opened only by a click: skipped"; return 0; }
  else
    p_key_to "$dlg" "$key"
  fi
  help=$(p_window_titled "*'97 – *") || { e2e_fail "$what: no help window"; return 0; }
  helps+=" $help"
  p_snap "$what-help"
  p_help_over_main "$help" ||
    e2e_fail "$what: the help opens at $(e2e_outer_geometry "$help"), not beside the game at $(e2e_outer_geometry "$wid")"
  p_above "$help" "$wid" || e2e_fail "$what: the help opens behind the game"
  first=$(window_sum "$help" "$dlg")
  read -r x y w h <<<"$(p_geometry "$help")"
  p_differs_from() { scrolled=$(window_sum "$help" "$dlg"); [[ $scrolled != "$1" ]]; }
  if e2e_click "$help" $((w / 2)) $((h / 2)) 5 6; then
    e2e_wait_for 3 p_differs_from "$first" || e2e_fail "$what: the help does not scroll while the dialog is open"
    p_snap "$what-help-scrolled"
  else
    scrolled=$first
  fi
  p_key_to "$help" "$contents_key"
  local was=$scrolled
  e2e_wait_for 3 p_differs_from "$was" || e2e_fail "$what: the help's contents button does nothing"
  p_key_to "$help" Escape
  p_window_gone "$help" || e2e_fail "$what: the help does not close"
  p_visible "$dlg" || e2e_fail "$what: the dialog closed with its help"
}

# The name dialog: Escape is ignored, Help works, then NAME is typed and BUTTON pressed.
name_dialog() {
  local what=$1 help_key=$2 contents_key=$3 name=$4 button=$5 dlg role
  dlg=$(dialog "$what" "$wid") || return 0
  check_functions "$what" "$dlg" no-close
  # Its caption is the product name, as the game-over box's: the role names it (X only).
  if [[ $E2E_WM != sway ]]; then
    role=$(xprop -id "$dlg" WM_WINDOW_ROLE 2>/dev/null | sed -n 's/.* = "\(.*\)"$/\1/p')
    [[ $role == highscore-name ]] || e2e_fail "$what: the name dialog's window role is '$role'"
  fi
  p_key_to "$dlg" Escape
  # Nothing to wait for but the lack of an effect: a second's grace for the key to close it.
  p_gone() { ! p_visible "$dlg"; }
  ! e2e_wait_for 1 p_gone || { e2e_fail "$what: Escape closed the name dialog"; return 0; }
  help_from_dialog "$what" "$dlg" "$help_key" "$contents_key"
  e2e_type "$dlg" "$name"
  p_snap "$what-typed"
  p_key_to "$dlg" "$button"
  p_window_gone "$dlg" || e2e_fail "$what: $button does not close the name dialog"
}

helps=""  # help windows seen so far: never taken for a dialog
e2e_start_game
# With the game connected: the X server resets its keymap when its last client leaves.
e2e_keymap_with_umlauts || e2e_fail "no umlaut in the keymap"
wid_title=$(e2e_title "$wid")
[[ $wid_title == "Kreisla '97" ]] || e2e_fail "German title at the start: $wid_title"

# German: End Game before any game offers 0 points at level 0, which beats every row.
p_key F4
box=$(dialog de-game-over) && check_functions de-game-over "$box" && p_key_to "$box" Return
name_dialog de-name alt+h alt+i "Jörg" alt+e           # Export: writes the file, enters the name
if table=$(dialog de-table); then
  [[ $(e2e_title "$table") == "Kreisla '97" ]] || e2e_fail "German table caption"
  check_functions de-table "$table"
  help_from_dialog de-table "$table" click:click_table_help alt+i
  p_key_to "$table" Escape
  p_window_gone "$table" || e2e_fail "Escape does not close the table"
fi
# F5 and Import: the file of the other installation.
p_key F5
if table=$(dialog de-F5-table); then
  p_key_to "$table" alt+i
  if files=$(dialog de-import-dialog "$table"); then
    p_key_to "$files" ctrl+a
    e2e_type "$files" "$root/work/other.kla"
    p_key_to "$files" Return
    p_window_gone "$files" || e2e_fail "the import's file dialog stays open"
  fi
  p_snap de-table-imported
  p_key_to "$table" Escape
  p_window_gone "$table" || e2e_fail "Escape does not close the table after the import"
fi

# A click on the game's window while box or dialog WIN is open (beside it, low on the board):
# the box keeps the keyboard, as on the classic desktop. KEY then goes to whatever window has the
# keyboard, and must close WIN; if it does not, it is sent to WIN itself to go on.
click_board_then() {
  local what=$1 win=$2 key=$3 h
  read -r _ _ _ h <<<"$(p_geometry "$wid")"
  if ! p_click "$wid" $((8 * p_scale)) $((h - 40 * p_scale)); then
    echo "$what: no click on the board here; $key goes to the open window"
    p_key_to "$win" "$key"
    return 0
  fi
  sleep 0.3
  local w
  for w in $(p_windows); do   # handing the keyboard on asks for no attention
    xprop -id "$w" _NET_WM_STATE WM_HINTS 2>/dev/null | grep -q -i 'DEMANDS_ATTENTION\|urgency' &&
      e2e_fail "$what: window $(e2e_title "$w") asks for attention after the click"
  done
  e2e_key_here "$key"
  if ! p_window_gone "$win"; then
    e2e_fail "$what: after a click on the game's window, $key does not reach the open window"
    p_key_to "$win" "$key"
  fi
}

# English: a game begun and ended at once.
p_key F7
p_reg_becomes Language English || e2e_fail "F7: Language is $(p_reg Language)"
p_key F2
p_key F4
box=$(dialog en-game-over) && click_board_then "game-over box" "$box" Return
name_dialog en-name alt+h alt+c "abc" Return
if table=$(dialog en-table); then
  [[ $(e2e_title "$table") == "Whirlytiles '97" ]] || e2e_fail "English table caption"
  p_key_to "$table" Escape
fi
p_key F5
table=$(dialog en-F5-table) && click_board_then "F5 table" "$table" Escape
# The options dialog on a bare X server has no title bar, so nothing widens it for its caption:
# it is as wide as its template, 180 units of 6 / 4 pixels (no empty band right of the
# trackbars). Under a window manager it is at least that wide.
p_key F6
if options=$(dialog en-options); then
  read -r _ _ ow _ <<<"$(p_geometry "$options")"
  if [[ $E2E_WM == bare ]]; then
    ((ow == 270 * p_scale)) || e2e_fail "options dialog without a title bar: $ow pixels wide, not $((270 * p_scale))"
  else
    ((ow >= 270 * p_scale)) || e2e_fail "options dialog: $ow pixels wide, narrower than its template"
  fi
  p_key_to "$options" Escape
  p_window_gone "$options" || e2e_fail "Escape does not close the options dialog"
fi
p_key alt+F4
p_expect_exit "Alt+F4"

# The table as the game wrote it: the imported rows, the two names, the best four low rows.
{
  for row in "Imported A:5000:3" "Imported B:4000:2" "Imported C:3000:2" "Imported D:2000:1" \
             "$(printf 'J\xf6rg'):0:0" "abc:0:0" "Low 1:-1:1" "Low 2:-2:1" "Low 3:-3:1" "Low 4:-4:1"; do
    IFS=: read -r name score level <<<"$row"
    printf '%-30s%020d%03d\r\n' "$name" "$score" "$level"
  done
} >"$root/highs.want"
cmp -s highs.kla "$root/highs.want" ||
  e2e_fail "highscore file differs: $(diff <(od -c "$root/highs.want") <(od -c highs.kla) | head -n 8)"
# The export of "Jörg" (ö is 246, -10 as a signed byte) at level 0 with 0 points and the default
# options: 074 -09 112 106, then 0, level, score / 255, score % 255, the five options, 0, and 0.
printf '074-09112106\0\0\0\0\001\003\025\001\005\0\0' >"$root/export.want"
cmp -s highs.exp "$root/export.want" ||
  e2e_fail "export file differs: $(od -c highs.exp 2>&1 | head -n 3)"
e2e_finish "player dialogs"
