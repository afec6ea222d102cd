#!/usr/bin/env bash
# The game's window over several starts, ended the ways a desktop ends a program: a first start
# opens at exactly 10, 10 with an outer size of 390 x 466; three starts and exits keep "LastPos"
# and the outer rectangle as they were; Exit from the menu, the window manager's close box (a
# close request, as openbox sends for its button and for Alt+F4) and SIGTERM each end the game,
# leaving whole files that the next start reads. Then what the desktop learns of the window: its
# icons, its minimum size and its class; and under openbox, a pause while it is minimised, and
# three starts and exits with a frame that is only a title bar.
# Under sway the compositor places the window (a Wayland client can neither place itself nor
# learn its place): the steps about the position are skipped there, the size and "LastPos" kept.
# Usage: player_window_e2e.sh KREISLA_BINARY
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/player_lib.sh"
p_begin "$@"
[[ $E2E_WM == bare ]] || e2e_require wmctrl

first_outer="10 10 390 466"
first_pos="00010,00010,00400,00476"

# The window's rectangle to compare with an outer one: under sway only its client size counts
# ("w h"; sway's title bar is no part of the window), elsewhere the outer rectangle.
rectangle() {
  local x y w h
  if [[ $E2E_WM == sway ]]; then
    read -r x y w h <<<"$(e2e_client_geometry "$1")"
    echo "$((w / p_scale)) $((h / p_scale))"
  else
    e2e_outer_geometry "$1"
  fi
}
want_rectangle() { if [[ $E2E_WM == sway ]]; then echo "${1#* * }"; else echo "$1"; fi; }

# One start: the outer rectangle is the one before (the game refits it to the frame the window
# manager gives it); then the game is ended by HOW.
start_and_end() {
  local round=$1 how=$2 want_outer outer
  want_outer=$(want_rectangle "$3")
  e2e_start_game
  fitted() { outer=$(rectangle "$wid"); [[ $outer == "$want_outer" ]]; }
  e2e_wait_for 5 fitted || e2e_fail "start $round: outer rectangle $outer, not $want_outer"
  p_snap "start-$round"
  case $how in
    menu)
      e2e_menu_key "$wid" alt+s e                       # "Kreisla be&enden"
      p_expect_exit "Exit from the menu" ;;
    close-box)
      if [[ $E2E_WM == bare ]]; then
        p_key alt+F4                                    # no frame, no close box: the key
      elif [[ $E2E_WM == sway ]]; then
        swaymsg "[con_id=$wid] kill" >/dev/null         # the compositor's close request
      else
        wmctrl -i -c "$wid"                             # what openbox's close button sends
      fi
      p_expect_exit "the close box" ;;
    wm-alt-f4)
      p_key alt+F4                                      # under openbox: a close request
      p_expect_exit "Alt+F4" ;;
  esac
}

# A first start, without settings or highscores.
start_and_end 1 menu "$first_outer"
[[ $(p_reg LastPos) == "$first_pos" ]] || e2e_fail "LastPos after the first exit: $(p_reg LastPos)"
[[ $(stat -c %s highs.kla 2>/dev/null) == 550 ]] || e2e_fail "the first exit wrote no highscore file of 550 bytes"
start_and_end 2 close-box "$first_outer"
[[ $(p_reg LastPos) == "$first_pos" ]] || e2e_fail "LastPos after the second exit: $(p_reg LastPos)"
start_and_end 3 wm-alt-f4 "$first_outer"
[[ $(p_reg LastPos) == "$first_pos" ]] || e2e_fail "LastPos after the third exit: $(p_reg LastPos)"

# Moved by the player, the window comes back where it was left.
e2e_start_game
if [[ $E2E_WM == sway ]]; then
  echo "sway: a Wayland client cannot learn where it was moved: no move and return checked"
  moved=$(rectangle "$wid")
else
  before_move=$(e2e_outer_geometry "$wid")
  xdotool windowmove "$wid" 200 120
  has_moved() { moved=$(e2e_outer_geometry "$wid"); [[ $moved != "$before_move" ]]; }
  e2e_wait_for 5 has_moved || e2e_fail "the window did not move from $before_move"
fi
p_key alt+F4
p_expect_exit "Alt+F4 after a move"
saved=$(p_reg LastPos)
e2e_start_game
settled_at_moved() { [[ $(rectangle "$wid") == "$moved" ]]; }
e2e_wait_for 5 settled_at_moved ||
  e2e_fail "moved to $moved, started again at $(rectangle "$wid")"
[[ $(p_reg LastPos) == "$saved" ]] || e2e_fail "LastPos changed by a start: $saved, then $(p_reg LastPos)"

# SIGTERM during play, as a session's end sends it: the game ends and its files stay whole; the
# next start reads them.
cp highs.kla "$root/highs.before"
cp "$e2e_reg" "$root/store.before"
p_snap
board=$(p_find_board) || e2e_fail "no board on the screen"
p_key F2
p_board_moving "${board:-0 0 1 1}" || e2e_fail "F2 before SIGTERM: no piece flies"
kill -TERM "$game_pid"
e2e_wait_gone "$game_pid" 10 || e2e_fail "the game does not end on SIGTERM"
code=0
wait "$game_pid" || code=$?
e2e_forget "$game_pid"
echo "exit code after SIGTERM: $code"
cmp -s highs.kla "$root/highs.before" || e2e_fail "SIGTERM: the highscore file changed"
grep -q '^"LastPos"="' "$e2e_reg" || e2e_fail "SIGTERM: the settings store lost LastPos"
e2e_start_game
e2e_wait_for 5 settled_at_moved || e2e_fail "after SIGTERM the game opens at $(rectangle "$wid")"
# What the desktop learns of the window: both icon sizes, a minimum size that keeps the board
# and the status bar usable, and the running file's name as its class.
if [[ $E2E_WM == sway ]]; then
  echo "sway: icons and size hints are X properties: not checked"
else
icons=$(xprop -id "$wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
for size in "16 x 16" "32 x 32"; do
  [[ $icons == *"($size)"* ]] || e2e_fail "the window has no $size icon (has: $icons)"
done
read -r min_w min_h <<<"$(xprop -id "$wid" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')"
((${min_w:-0} > 80 * p_scale && ${min_h:-0} > 40 * p_scale)) ||
  e2e_fail "the window can be shrunk to ${min_w:-0} x ${min_h:-0}"
fi

# Minimised during play, the game pauses; restored, it stays paused until F3.
if [[ $E2E_WM == sway ]]; then
  echo "sway: no minimising there: the pause while minimised is not checked"
elif [[ $E2E_WM != bare ]]; then
  p_snap
  board=$(p_find_board) || e2e_fail "no board on the screen"
  p_key F2
  p_board_moving "$board" || e2e_fail "F2 before minimising: no piece flies"
  xdotool windowminimize --sync "$wid"
  minimised() { xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
  e2e_wait_for 5 minimised || e2e_fail "the window was not minimised"
  # The game learns of the minimise from its own event queue, which on a loaded machine may run
  # behind the window manager's property; a player does not restore within that moment.
  sleep 0.5
  wmctrl -i -a "$wid"
  restored() { ! minimised && xwininfo -id "$wid" | grep -q IsViewable; }
  e2e_wait_for 5 restored || e2e_fail "the window was not restored"
  p_snap restored
  if ! p_board_still "$board"; then
    e2e_fail "the game runs on after the window was minimised and restored"
  else
    p_key F3
    p_board_moving "$board" || e2e_fail "F3 after restoring does not resume the game"
  fi
fi
p_key alt+F4
p_expect_exit "Alt+F4 after SIGTERM"

# Under openbox: maximised and restored (by wmctrl as a pager does, and by a double click on the
# title bar as a player does), the window comes back to the rectangle the player gave it, cycle
# after cycle; left maximised, the game saves that rectangle and opens in it again.
if [[ $E2E_WM == openbox ]]; then
  as_last_pos() { read -r x y w h <<<"$1"; printf '%05d,%05d,%05d,%05d' "$x" "$y" $((x + w)) $((y + h)); }
  maximised() { xprop -id "$wid" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT.*_NET_WM_STATE_MAXIMIZED_HORZ\|_NET_WM_STATE_MAXIMIZED_HORZ.*_NET_WM_STATE_MAXIMIZED_VERT'; }
  e2e_start_game
  before=$(e2e_outer_geometry "$wid")
  xdotool windowmove "$wid" 120 80
  moved() { [[ $(e2e_outer_geometry "$wid") != "$before" ]]; }
  e2e_wait_for 5 moved || e2e_fail "the window did not move"
  normal=$(e2e_outer_geometry "$wid")
  back() { ! maximised && [[ $(e2e_outer_geometry "$wid") == "$normal" ]]; }
  for cycle in 1 2 3; do
    wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
    e2e_wait_for 5 maximised || e2e_fail "cycle $cycle: wmctrl did not maximise the window"
    wmctrl -i -r "$wid" -b remove,maximized_vert,maximized_horz
    e2e_wait_for 5 back || e2e_fail "cycle $cycle: maximised and restored to $(e2e_outer_geometry "$wid"), not $normal"
  done
  read -r x y w _ <<<"$normal"
  for cycle in 1 2; do
    xdotool mousemove --sync $((x + w / 2)) $((y + 10)) click --repeat 2 --delay 100 1
    e2e_wait_for 5 maximised || e2e_fail "title bar, cycle $cycle: a double click did not maximise the window"
    read -r mx my mw _ <<<"$(e2e_outer_geometry "$wid")"
    xdotool mousemove --sync $((mx + mw / 2)) $((my + 10)) click --repeat 2 --delay 100 1
    e2e_wait_for 5 back || e2e_fail "title bar, cycle $cycle: restored to $(e2e_outer_geometry "$wid"), not $normal"
  done
  wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
  e2e_wait_for 5 maximised || e2e_fail "wmctrl did not maximise the window before Alt+F4"
  p_key alt+F4
  p_expect_exit "Alt+F4 while maximised"
  [[ $(p_reg LastPos) == "$(as_last_pos "$normal")" ]] ||
    e2e_fail "closed while maximised, LastPos is $(p_reg LastPos), not $(as_last_pos "$normal")"
  e2e_start_game
  [[ $(e2e_outer_geometry "$wid") == "$normal" ]] ||
    e2e_fail "after an exit while maximised the game opens at $(e2e_outer_geometry "$wid"), not $normal"
  p_key alt+F4
  p_expect_exit "Alt+F4 after the maximised exit"
fi

# Under openbox once more with a frame that is only a title bar (no border at the sides, no
# handle at the bottom): three starts and exits from a fresh store keep the default rectangle.
if [[ $E2E_WM == openbox ]]; then
  mkdir -p "$HOME/.themes/TitleOnly/openbox-3"
  printf '%s\n' 'border.width: 0' 'window.handle.width: 0' 'window.client.padding.width: 0' \
    'window.client.padding.height: 0' 'padding.width: 1' >"$HOME/.themes/TitleOnly/openbox-3/themerc"
  cat >"$root/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><theme><name>TitleOnly</name></theme></openbox_config>
XML
  old_wm=$(xprop -root _NET_SUPPORTING_WM_CHECK)
  openbox --replace --config-file "$root/rc.xml" --sm-disable >"$root/wm-title-only.log" 2>&1 &
  e2e_track $!
  replaced() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' &&
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK) != "$old_wm" ]]; }
  e2e_wait_for 10 replaced || e2e_fail "openbox with the title-only theme did not take over"
  cp "$e2e_reg" "$root/store.title-only"
  rm -f "$e2e_reg"
  for round in 1 2 3; do
    start_and_end "title-only-$round" wm-alt-f4 "$first_outer"
    [[ $(p_reg LastPos) == "$first_pos" ]] || e2e_fail "title-only frame, exit $round: LastPos $(p_reg LastPos)"
  done
  cp "$root/store.title-only" "$e2e_reg"
fi

# The class follows the installed program's name, whatever the language.
mkdir -p "$root/bin"
for case in "Kreisla English" "Whirlytiles Deutsch"; do
  read -r name language <<<"$case"
  cp "$game" "$root/bin/$name"
  sed -i "s/^\"Language\"=\".*\"\$/\"Language\"=\"$language\"/" "$e2e_reg"
  game=$root/bin/$name e2e_start_game
  if [[ $E2E_WM == sway ]]; then
    class=$(e2e_app_id "$wid")                            # Wayland's class: the app id
    [[ $class == "$name" ]] || e2e_fail "$name in $language: app id $class"
  else
    class=$(xprop -id "$wid" WM_CLASS | sed 's/.*= //')   # "instance", "class"
    [[ $class == *", \"$name\"" ]] || e2e_fail "$name in $language: window class $class"
  fi
  p_key alt+F4
  p_expect_exit "Alt+F4 ($name)"
done

e2e_finish "player window"
