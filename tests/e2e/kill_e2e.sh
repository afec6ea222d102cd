#!/usr/bin/env bash
# The built game killed (SIGKILL) in the middle of play, several times: while pieces drop and
# while the language switch writes the settings store. After every kill the highscore file is
# exactly as it was and the store is whole; the next start reads both, and at a normal end the
# game writes the highscores it read.
# Usage: kill_e2e.sh KREISLA_BINARY
set -euo pipefail
game=$(realpath "$1")
rounds=6
. "$(dirname "$0")/lib.sh"
e2e_init
store_dir=$(dirname "$e2e_reg")
reg=$e2e_reg

fail() { e2e_fail "$*"; }

# A highscore file of the game's own format, with results no random game beats.
for i in $(seq 0 9); do
  printf '%-30s%020d%03d\r\n' "Kept $i" $((900000 - 1000 * i)) 7
done >"$root/work/highs.kla"
cp "$root/work/highs.kla" "$root/highs.before"

e2e_start_display

start_game() {
  "$game" >>"$root/game.log" 2>&1 &
  game_pid=$!
  e2e_track "$game_pid"
  wid=$(e2e_window_of "$game_pid") || fail "no game window"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

# The store as the game writes it: its own header, then only key lines, value lines and blanks.
store_whole() {
  head -n 1 "$reg" | grep -q '^; Registry store: current user\.$' || return 1
  grep -v -E '^(;.*|\[[^]]+\]|"[^"]*"="[^"]*"|)$' "$reg" && return 1
  for value in DataPath Language Options LastPos; do grep -q "^\"$value\"=" "$reg" || return 1; done
}

stored_language() { sed -n 's/^"Language"="\(.*\)"$/\1/p' "$reg"; }

for round in $(seq "$rounds"); do
  start_game
  xdotool key F2
  # Play and switch the language over and over, until the kill comes.
  (
    while :; do
      xdotool key --delay 15 Left space Up space F7 Right space F7 Down space 2>/dev/null || true
      # The end of a game: its box answered, a new game begun.
      xdotool key --delay 15 Return F2 2>/dev/null || true
    done
  ) &
  keys_pid=$!
  e2e_track "$keys_pid"
  sleep "$((1 + round % 3)).$((RANDOM % 10))"
  kill -KILL "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  e2e_forget "$game_pid"  # gone: its number may soon be another process's
  kill "$keys_pid"
  wait "$keys_pid" 2>/dev/null || true
  e2e_forget "$keys_pid"
  sleep 0.5  # a key sequence under way when its loop ended

  cmp -s "$root/work/highs.kla" "$root/highs.before" || fail "round $round: the highscore file changed"
  store_whole || fail "round $round: the settings store is not whole: $(cat "$reg")"
  ls "$store_dir" | grep -v -x -E '(current_user|local_machine)\.txt(\.lock)?' &&
    fail "round $round: stray files beside the settings store"
  ls "$root/work" | grep -v -x -e highs.kla -e highs.exp && fail "round $round: stray files in the data directory"
  echo "round $round: killed, files whole, language $(stored_language)"
done

# The next start reads what the killed one left: the language in the title, the table from the
# file, and a normal end writes that table back unchanged.
language=$(stored_language)
start_game
title=$(xdotool getwindowname "$wid")
case "$language:$title" in
  "English:Whirlytiles '97"* | "Deutsch:Kreisla '97"*) ;;
  *) fail "stored language $language, title $title" ;;
esac
e2e_key "$wid" alt+F4
e2e_wait_gone "$game_pid" 30 || fail "the game did not end on Alt+F4"
rc=0
wait "$game_pid" || rc=$?
e2e_forget "$game_pid"
[ "$rc" = 0 ] || fail "exit code $rc"
cmp -s "$root/work/highs.kla" "$root/highs.before" || fail "the table read at the start was not written back as it was"
store_whole || fail "the store is not whole after a normal end"
ls "$store_dir" | grep -v -x -E '(current_user|local_machine)\.txt' && fail "stray files beside the settings store"
echo "kill during play ($E2E_WM): ok"
