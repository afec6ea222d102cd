#!/usr/bin/env bash
# The game's window over several starts, ended the ways a desktop ends a program: a first start
# opens at exactly 10, 10 with an outer size of 390 x 466; three starts and exits keep "LastPos"
# and the outer rectangle as they were; Exit from the menu, the window manager's close box (a
# close request, as openbox sends for its button and for Alt+F4) and SIGTERM each end the game,
# leaving whole files that the next start reads. Then what the desktop learns of the window: its
# icons, its minimum size and its class; and under openbox, a pause while it is minimised.
# Usage: player_window_e2e.sh KREISLA_BINARY
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/player_lib.sh"
p_begin "$@"
[[ $E2E_WM == bare ]] || e2e_require wmctrl

first_outer="10 10 390 466"
first_pos="00010,00010,00400,00476"

# One start: the outer rectangle is the one before; then the game is ended by HOW.
start_and_end() {
  local round=$1 how=$2 want_outer=$3 outer
  p_start
  outer=$(e2e_outer_geometry "$wid")
  [[ $outer == "$want_outer" ]] || p_fail "start $round: outer rectangle $outer, not $want_outer"
  p_snap "start-$round"
  case $how in
    menu)
      p_key alt+s
      sleep 0.3
      xdotool key e                                     # "Kreisla be&enden"
      p_expect_exit "Exit from the menu" ;;
    close-box)
      if [[ $E2E_WM == bare ]]; then
        p_key alt+F4                                    # no frame, no close box: the key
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
[[ $(p_reg LastPos) == "$first_pos" ]] || p_fail "LastPos after the first exit: $(p_reg LastPos)"
[[ $(stat -c %s highs.kla 2>/dev/null) == 550 ]] || p_fail "the first exit wrote no highscore file of 550 bytes"
start_and_end 2 close-box "$first_outer"
[[ $(p_reg LastPos) == "$first_pos" ]] || p_fail "LastPos after the second exit: $(p_reg LastPos)"
start_and_end 3 wm-alt-f4 "$first_outer"
[[ $(p_reg LastPos) == "$first_pos" ]] || p_fail "LastPos after the third exit: $(p_reg LastPos)"

# Moved by the player, the window comes back where it was left.
p_start
xdotool windowmove "$wid" 200 120
sleep 0.5
moved=$(e2e_outer_geometry "$wid")
p_key alt+F4
p_expect_exit "Alt+F4 after a move"
saved=$(p_reg LastPos)
p_start
[[ $(e2e_outer_geometry "$wid") == "$moved" ]] ||
  p_fail "moved to $moved, started again at $(e2e_outer_geometry "$wid")"
[[ $(p_reg LastPos) == "$saved" ]] || p_fail "LastPos changed by a start: $saved, then $(p_reg LastPos)"

# SIGTERM during play, as a session's end sends it: the game ends and its files stay whole; the
# next start reads them.
cp highs.kla "$root/highs.before"
cp "$e2e_reg" "$root/store.before"
p_key F2
sleep 1
kill -TERM "$game_pid"
e2e_wait_gone "$game_pid" 10 || p_fail "the game does not end on SIGTERM"
code=0
wait "$game_pid" || code=$?
e2e_forget "$game_pid"
echo "exit code after SIGTERM: $code"
cmp -s highs.kla "$root/highs.before" || p_fail "SIGTERM: the highscore file changed"
grep -q '^"LastPos"="' "$e2e_reg" || p_fail "SIGTERM: the settings store lost LastPos"
p_start
[[ $(e2e_outer_geometry "$wid") == "$moved" ]] || p_fail "after SIGTERM the game opens at $(e2e_outer_geometry "$wid")"
# What the desktop learns of the window: both icon sizes, a minimum size that keeps the board
# and the status bar usable, and the running file's name as its class.
icons=$(xprop -id "$wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
for size in "16 x 16" "32 x 32"; do
  [[ $icons == *"($size)"* ]] || p_fail "the window has no $size icon (has: $icons)"
done
read -r min_w min_h <<<"$(xprop -id "$wid" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')"
((${min_w:-0} > 80 * p_scale && ${min_h:-0} > 40 * p_scale)) ||
  p_fail "the window can be shrunk to ${min_w:-0} x ${min_h:-0}"

# Minimised during play, the game pauses; restored, it stays paused until F3.
if [[ $E2E_WM != bare ]]; then
  p_snap
  board=$(p_find_board) || p_fail "no board on the screen"
  p_key F2
  sleep 0.5
  xdotool windowminimize --sync "$wid"
  sleep 1
  wmctrl -i -a "$wid"
  sleep 0.8
  p_snap restored
  if p_board_moving "$board"; then
    p_fail "the game runs on after the window was minimised and restored"
  else
    p_key F3
    p_board_moving "$board" || p_fail "F3 after restoring does not resume the game"
  fi
fi
p_key alt+F4
p_expect_exit "Alt+F4 after SIGTERM"

# Under openbox: maximised and restored (by wmctrl as a pager does, and by a double click on the
# title bar as a player does), the window comes back to the rectangle the player gave it, cycle
# after cycle; left maximised, the game saves that rectangle and opens in it again.
if [[ $E2E_WM != bare ]]; then
  as_last_pos() { read -r x y w h <<<"$1"; printf '%05d,%05d,%05d,%05d' "$x" "$y" $((x + w)) $((y + h)); }
  maximised() { xprop -id "$wid" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT.*_NET_WM_STATE_MAXIMIZED_HORZ\|_NET_WM_STATE_MAXIMIZED_HORZ.*_NET_WM_STATE_MAXIMIZED_VERT'; }
  p_start
  xdotool windowmove "$wid" 120 80
  sleep 0.5
  normal=$(e2e_outer_geometry "$wid")
  for cycle in 1 2 3; do
    wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
    sleep 0.8
    maximised || p_fail "cycle $cycle: wmctrl did not maximise the window"
    wmctrl -i -r "$wid" -b remove,maximized_vert,maximized_horz
    sleep 0.8
    now=$(e2e_outer_geometry "$wid")
    [[ $now == "$normal" ]] || p_fail "cycle $cycle: maximised and restored to $now, not $normal"
  done
  read -r x y w _ <<<"$normal"
  for cycle in 1 2; do
    xdotool mousemove --sync $((x + w / 2)) $((y + 10)) click --repeat 2 --delay 100 1
    sleep 0.8
    maximised || p_fail "title bar, cycle $cycle: a double click did not maximise the window"
    read -r mx my mw _ <<<"$(e2e_outer_geometry "$wid")"
    xdotool mousemove --sync $((mx + mw / 2)) $((my + 10)) click --repeat 2 --delay 100 1
    sleep 0.8
    now=$(e2e_outer_geometry "$wid")
    [[ $now == "$normal" ]] || p_fail "title bar, cycle $cycle: restored to $now, not $normal"
  done
  wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
  sleep 0.8
  p_key alt+F4
  p_expect_exit "Alt+F4 while maximised"
  [[ $(p_reg LastPos) == "$(as_last_pos "$normal")" ]] ||
    p_fail "closed while maximised, LastPos is $(p_reg LastPos), not $(as_last_pos "$normal")"
  p_start
  [[ $(e2e_outer_geometry "$wid") == "$normal" ]] ||
    p_fail "after an exit while maximised the game opens at $(e2e_outer_geometry "$wid"), not $normal"
  p_key alt+F4
  p_expect_exit "Alt+F4 after the maximised exit"
fi

# The class follows the installed program's name, whatever the language.
mkdir -p "$root/bin"
for case in "Kreisla English" "Whirlytiles Deutsch"; do
  read -r name language <<<"$case"
  cp "$game" "$root/bin/$name"
  sed -i "s/^\"Language\"=\".*\"\$/\"Language\"=\"$language\"/" "$e2e_reg"
  game=$root/bin/$name p_start
  class=$(xprop -id "$wid" WM_CLASS | sed 's/.*= //')   # "instance", "class"
  [[ $class == *", \"$name\"" ]] || p_fail "$name in $language: window class $class"
  p_key alt+F4
  p_expect_exit "Alt+F4 ($name)"
done

p_finish "player window"
