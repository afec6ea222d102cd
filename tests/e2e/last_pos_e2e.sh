#!/usr/bin/env bash
# Three starts and exits of the game without touching its window: the first start's outer
# rectangle is 10, 10, 400, 476, and "LastPos" stays the same at every exit.
# Usage: last_pos_e2e.sh KREISLA_BINARY
set -euo pipefail
game=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
e2e_init
e2e_require xwininfo xprop
e2e_start_display
fail() { e2e_fail "$*"; }

# The outer rectangle "x y w h": the client's absolute place from xwininfo (xdotool adds the
# frame's offset once more for a framed window) widened by the frame extents.
outer_of() {
  local wid=$1 l=0 r=0 t=0 b=0 frame x y w h
  frame=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  if [[ -n $frame ]]; then IFS=, read -r l r t b <<<"$frame"; fi
  read -r x y w h < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}')
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

last_pos() { sed -n 's/^"LastPos"="\(.*\)"$/\1/p' "$e2e_reg"; }

previous=""
for start in 1 2 3; do
  "$game" >"$root/game$start.log" 2>&1 &
  game_pid=$!
  e2e_track "$game_pid"
  wid=$(e2e_window_of "$game_pid") || fail "no game window at start $start"
  sleep 1.5                     # the window manager frames it, the game fits its size
  outer=$(outer_of "$wid")
  e2e_shot "start$start"
  if [[ $start == 1 && $outer != "10 10 390 466" ]]; then
    fail "first start's outer rectangle is $outer, not 10 10 390 466"
  fi
  e2e_key "$wid" alt+F4
  e2e_wait_gone "$game_pid" 5 || fail "the game did not end at start $start"
  wait "$game_pid" || fail "exit code $? at start $start"
  e2e_forget "$game_pid"
  pos=$(last_pos)
  echo "start $start: outer $outer, LastPos $pos"
  [[ $start != 1 || $pos == "00010,00010,00400,00476" ]] || fail "first exit stored $pos"
  [[ -z $previous || $pos == "$previous" ]] || fail "LastPos went from $previous to $pos"
  previous=$pos
done
echo "LastPos end to end ($E2E_WM): ok"
