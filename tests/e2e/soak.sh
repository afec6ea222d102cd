#!/usr/bin/env bash
# The built game in a real X server at its fastest speed, played with random keys for a while:
# mostly drops, some moves and turns, pause and the language now and then; every message box is
# answered with Return, the highscore name dialog with a name and Return, and a new game begins
# after each end. It must not crash, must keep answering keys, and its resident memory must stay
# steady after the warm-up.
# Usage: soak.sh KREISLA_BINARY [SECONDS]   (default 600)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
game=$(realpath "$1")
duration=${2:-600}
sample_every=30
rss_bound_kib=$((20 * 1024))
warm_up=$((duration >= 120 ? 60 : duration / 2))
. "$(dirname "$0")/lib.sh"
e2e_init

# Speed 3, one mutant, the least handicap: the bonus is soon used up, and from then on every
# landing makes the timer 15 ms faster, down to 1 ms. Random play fills the smallest board
# before that; the largest one gives a game the thirty-odd landings it takes.
options=00003,00003,00041,00001,00002
reg=$e2e_reg
mkdir -p "$(dirname "$reg")"
printf '[Software\\Brimtide\\Kreisla97]\n"Options"="%s"\n' "$options" >"$reg"

e2e_start_display
e2e_require xprop
e2e_start_game

alive() { kill -0 "$game_pid" 2>/dev/null || e2e_stop "the game is gone after $keys keys ($(tail -n 3 "$root/game.log"))"; }
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$game_pid/status"; }
cpu_seconds() { awk -v hz="$(getconf CLK_TCK)" '{printf "%.1f", ($14 + $15) / hz}' "/proc/$game_pid/stat"; }
# The game's open windows other than the main window: its message boxes and dialogs.
modal() { xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -v -x "$wid" | head -n 1 || true; }

keys=0 answered=0 named=0 games=1 restart=0
send() { xdotool key --delay 12 "$@" 2>/dev/null || true; keys=$((keys + $#)); }

# Answers every open box and dialog; true when one was open.
answer_modals() {
  local m name role any=1
  while m=$(modal) && [ -n "$m" ]; do
    any=0
    name=$(xdotool getwindowname "$m" 2>/dev/null || true)
    # The name dialog's caption is the game-over box's; its role tells them apart.
    role=$(xprop -id "$m" WM_WINDOW_ROLE 2>/dev/null | sed -n 's/.* = "\(.*\)"$/\1/p')
    xdotool windowfocus "$m" 2>/dev/null || true
    case "$role" in
      highscore-name) send T o m Return; named=$((named + 1)) ;;
      *) send Return ;;
    esac
    answered=$((answered + 1))
    # The end of a game: its message box and dialogs carry the bare product name.
    case "$name" in "Kreisla '97" | "Whirlytiles '97") restart=1 ;; esac
    sleep 0.05
  done
  return $any
}

focus_main() { xdotool windowfocus "$wid" 2>/dev/null || true; }

# The window still answers: F7 switches the language, and with it the title. Under a window
# manager the focus may still be on its way back from a closed box when the key goes out, so a
# key is lost now and then: three lost in a row, with no box open, is no answer.
check_answers() {
  local before after lost=0
  for _ in $(seq 100); do
    answer_modals || true
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    before=$(xdotool getwindowname "$wid")
    send F7
    for _ in $(seq 50); do
      sleep 0.1
      after=$(xdotool getwindowname "$wid")
      [ "${before%% *}" != "${after%% *}" ] && return 0
      [ -n "$(modal)" ] && break  # a game ended meanwhile: answer, then try again
    done
    if [ -z "$(modal)" ]; then
      lost=$((lost + 1))
      [ "$lost" -ge 3 ] && e2e_stop "no answer to F7 after $keys keys (title: $after)"
    fi
  done
  e2e_stop "the game keeps showing dialogs"
}

# A board that does not change while keys arrive: no game is running.
snapshot() { import -window "$wid" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }

sleep 1
focus_main
rss_start=$(rss)
echo "RSS at start: $rss_start KiB"
send F2
start=$SECONDS next_sample=$((start + sample_every)) next_look=$((start + 2))
baseline="" last_picture=""
moves=(Left Right Up Down)
while [ $((SECONDS - start)) -lt "$duration" ]; do
  alive
  if answer_modals; then
    continue
  fi
  if [ "$restart" = 1 ]; then
    sleep 0.1
    if [ -z "$(modal)" ]; then
      focus_main
      send F2
      games=$((games + 1)) restart=0
    fi
    continue
  fi
  focus_main
  # One piece: a few random moves and turns, then the drop.
  batch=()
  for _ in $(seq $((RANDOM % 4))); do batch+=("${moves[RANDOM % 4]}"); done
  case $((RANDOM % 50)) in
    0) batch+=(F3 F3) ;;  # pause and go on
    1) batch+=(F7) ;;     # the other language
  esac
  send "${batch[@]}" space
  if [ "$SECONDS" -ge "$next_look" ]; then
    picture=$(snapshot)
    if [ "$picture" = "$last_picture" ] && [ -z "$(modal)" ]; then
      send F2  # the game ended without a box left open
      games=$((games + 1))
    fi
    last_picture=$picture next_look=$((SECONDS + 2))
  fi
  if [ "$SECONDS" -ge "$next_sample" ]; then
    check_answers
    now=$(rss)
    echo "$((SECONDS - start)) s: RSS $now KiB, $keys keys, $games games, $answered boxes answered, CPU $(cpu_seconds) s"
    if [ -z "$baseline" ] && [ $((SECONDS - start)) -ge "$warm_up" ]; then baseline=$now; fi
    next_sample=$((next_sample + sample_every))
  fi
done

alive
rss_end=$(rss)
echo "RSS at start $rss_start KiB, after warm-up ${baseline:-$rss_end} KiB, at the end $rss_end KiB"
echo "$keys keys, $games games, $answered boxes answered ($named names entered), CPU $(cpu_seconds) s in $duration s"
[ $((rss_end - ${baseline:-$rss_end})) -le "$rss_bound_kib" ] ||
  e2e_fail "resident memory grew by $((rss_end - baseline)) KiB after the warm-up"

# A normal end: the files are written and whole. Under a window manager Alt+F4 closes the window
# that has the focus: when a game ends just then, that is its box, and the game runs on, so the
# key is pressed again, as a player would, up to three times.
for attempt in 1 2 3; do
  answer_modals || true
  focus_main
  send alt+F4
  for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break 2
    answer_modals || true
    sleep 0.1
  done
  echo "Alt+F4 (attempt $attempt): the game still runs"
done
kill -0 "$game_pid" 2>/dev/null && e2e_stop "the game did not end on Alt+F4"
rc=0
wait "$game_pid" || rc=$?
e2e_forget "$game_pid"  # gone: its number may soon be another process's
[ "$rc" = 0 ] || e2e_fail "exit code $rc"
[ "$(stat -c %s "$root/work/highs.kla")" = 550 ] || e2e_fail "highscore file not 550 bytes"
grep -q "\"Options\"=\"$options\"" "$reg" || e2e_fail "Options changed"
ls "$(dirname "$reg")" | grep -q damaged && e2e_fail "the settings store was damaged"
e2e_finish "soak"
