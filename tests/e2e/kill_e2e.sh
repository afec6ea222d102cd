#!/usr/bin/env bash
# The built game killed (SIGKILL) in the middle of play, several times: while pieces drop and
# while the language switch writes the settings store. After every kill the highscore file is
# exactly as it was and the store is whole; the next start reads both, and at a normal end the
# game writes the highscores it read.
# Usage: kill_e2e.sh KREISLA_BINARY
set -euo pipefail
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
game=$(realpath "$1")
rounds=6

root=$(mktemp -d)
trap 'kill ${keys_pid:-} ${game_pid:-} ${xvfb_pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT
export HOME=$root XDG_CONFIG_HOME=$root/.config XDG_DATA_HOME=$root/.local/share
export XDG_RUNTIME_DIR=$root/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$root/work"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
store_dir=$XDG_CONFIG_HOME/Brimtide/registry
reg=$store_dir/current_user.txt

fail() { echo "FAIL: $*" >&2; exit 1; }

# A highscore file of the game's own format, with results no random game beats.
for i in $(seq 0 9); do
  printf '%-30s%020d%03d\r\n' "Kept $i" $((900000 - 1000 * i)) 7
done >"$root/work/highs.kla"
cp "$root/work/highs.kla" "$root/highs.before"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" >"$root/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$root/display" ] && break; sleep 0.1; done
[ -s "$root/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$root/display")
cd "$root/work"

start_game() {
  "$game" >>"$root/game.log" 2>&1 &
  game_pid=$!
  wid=$(xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
  [ -n "$wid" ] || fail "no game window"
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
  sleep "$((1 + round % 3)).$((RANDOM % 10))"
  kill -KILL "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=  # gone: its number may soon be another process's
  kill "$keys_pid"
  wait "$keys_pid" 2>/dev/null || true
  keys_pid=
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
xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end on Alt+F4"
rc=0
wait "$game_pid" || rc=$?
game_pid=
[ "$rc" = 0 ] || fail "exit code $rc"
cmp -s "$root/work/highs.kla" "$root/highs.before" || fail "the table read at the start was not written back as it was"
store_whole || fail "the store is not whole after a normal end"
ls "$store_dir" | grep -v -x -E '(current_user|local_machine)\.txt' && fail "stray files beside the settings store"
echo "kill during play: ok"
