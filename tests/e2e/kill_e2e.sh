#!/usr/bin/env bash
# The built game killed (SIGKILL) in the middle of play, several times: while pieces drop and
# while the language switch writes the settings store, on a slow disk (every fsync waits), so
# that kills land in the middle of writes. After every kill the highscore file is exactly as it
# was and the store is whole; the next start reads both and removes the temporaries and lock
# files the killed one left (and no other name), and at a normal end the game writes the
# highscores it read. A logout while a running program keeps the store locked ends within a few
# seconds.
# Usage: kill_e2e.sh KREISLA_BINARY SLOW_FSYNC_LIBRARY
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
game=$(realpath "$1")
slow_fsync=$(realpath "$2")
rounds=6
. "$(dirname "$0")/lib.sh"
e2e_init
store_dir=$(dirname "$e2e_reg")
reg=$e2e_reg


# A highscore file of the game's own format, with results no random game beats.
for i in $(seq 0 9); do
  printf '%-30s%020d%03d\r\n' "Kept $i" $((900000 - 1000 * i)) 7
done >"$root/work/highs.kla"
cp "$root/work/highs.kla" "$root/highs.before"

e2e_start_display

start_game() {
  LD_PRELOAD=$slow_fsync KREISLA_TEST_FSYNC_MS=300 e2e_start_game
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

# The store as the game writes it: its own header, then only key lines, value lines and blanks.
store_whole() {
  head -n 1 "$reg" | grep -q '^; Registry store: current user\.$' || return 1
  grep -v -E '^(;.*|\[[^]]+\]|"[^"]*"="[^"]*"|)$' "$reg" && return 1
  for value in DataPath Language Options LastPos; do grep -q "^\"$value\"=" "$reg" || return 1; done
}

stored_language() { sed -n 's/^"Language"="\(.*\)"$/\1/p' "$reg"; }

# Names beside the game's files that are no temporaries of a dead copy: they must stay.
# A process that has ended leaves its number free; the temporaries planted with it are a dead
# copy's and must go.
true &
dead_pid=$!
wait "$dead_pid"
mkdir -p "$store_dir"
planted_store=(".current_user.txt.1-1" ".current_user.txt.notes" "current_user.txt.$dead_pid-1")
planted_work=(".highs.kla.1-1" ".highs.kla.$dead_pid" ".highs.kla.$dead_pid-1.kept" "notes.txt")
for name in "${planted_store[@]}"; do echo kept >"$store_dir/$name"; done
for name in "${planted_work[@]}"; do echo kept >"$root/work/$name"; done
echo half >"$root/work/.highs.kla.$dead_pid-1"
echo half >"$root/work/.highs.exp.$dead_pid-2"

store_pattern='(current_user|local_machine)\.txt|\.current_user\.txt\.(1-1|notes)|current_user\.txt\.[0-9]+-1'
work_pattern='highs\.kla|highs\.exp|\.highs\.kla\.(1-1|[0-9]+|[0-9]+-1\.kept)|notes\.txt'

# What a start leaves beside the files: only their own names, the planted ones untouched. The
# running copy's own lock and temporary of a write under way ($game_pid, when given) may be there.
expect_swept() {
  local name own=${2:-none}
  for name in $(ls -A "$store_dir" | grep -v -x -E "$store_pattern"); do
    [[ $name == *".$own-"[0-9]* || ( $name == *.lock && $(head -n 1 "$store_dir/$name" 2>/dev/null) == "$own" ) ]] ||
      e2e_fail "$1: stray file $name beside the settings store"
  done
  ls -A "$root/work" | grep -v -x -E "$work_pattern" && e2e_fail "$1: stray files in the data directory"
  for name in "${planted_store[@]}"; do [[ $(cat "$store_dir/$name") == kept ]] || e2e_fail "$1: $name was touched"; done
  for name in "${planted_work[@]}"; do [[ $(cat "$root/work/$name") == kept ]] || e2e_fail "$1: $name was touched"; done
  return 0
}

left_behind=0
for round in $(seq "$rounds"); do
  start_game
  # The killed copy's leftovers are gone once the next one has started.
  expect_swept "round $round, at the start" "$game_pid"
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

  cmp -s "$root/work/highs.kla" "$root/highs.before" || e2e_fail "round $round: the highscore file changed"
  store_whole || e2e_fail "round $round: the settings store is not whole: $(cat "$reg")"
  left=$(ls -A "$store_dir" "$root/work" |
    grep -E '^\.(current_user\.txt|local_machine\.txt|highs\.kla|highs\.exp)\.[0-9]+-[0-9]+$|\.lock$' |
    grep -c -v -x -E '\.(current_user\.txt|highs\.kla)\.1-1' || true)
  left_behind=$((left_behind + left))
  echo "round $round: killed, files whole, language $(stored_language), $left temporaries and locks left"
done
echo "left behind by the kills (each removed at the next start): $left_behind"

# The next start reads what the killed one left: the language in the title, the table from the
# file, and a normal end writes that table back unchanged.
language=$(stored_language)
start_game
title=$(xdotool getwindowname "$wid")
case "$language:$title" in
  "English:Whirlytiles '97"* | "Deutsch:Kreisla '97"*) ;;
  *) e2e_fail "stored language $language, title $title" ;;
esac
e2e_key "$wid" alt+F4
e2e_wait_gone "$game_pid" 30 || e2e_stop "the game did not end on Alt+F4"
rc=0
wait "$game_pid" || rc=$?
e2e_forget "$game_pid"
[ "$rc" = 0 ] || e2e_fail "exit code $rc"
cmp -s "$root/work/highs.kla" "$root/highs.before" || e2e_fail "the table read at the start was not written back as it was"
store_whole || e2e_fail "the store is not whole after a normal end"
expect_swept "after a normal end"

# A logout while another running program keeps the store's lock (its lock file kept fresh, as a
# writer on a hung disk would): the shut-down waits a few seconds in all, not the full wait of
# every write, and ends with exit code 0.
python3 - "$store_dir/current_user.txt.lock" <<'PY' &
import os, socket, sys, time
path = sys.argv[1]
name = os.path.basename(os.readlink("/proc/self/exe"))
with open(path, "w") as lock:
    lock.write(f"{os.getpid()}\n{name}\n{socket.gethostname()}\n")
while True:
    os.utime(path)
    time.sleep(0.3)
PY
holder_pid=$!
e2e_track "$holder_pid"
# With the store as the rounds left it, and as on a first start (no settings yet).
for start in "an existing store" "a first start"; do
  [[ $start == "a first start" ]] && rm -f "$reg"
  start_game
  sleep 1
  closed=$(date +%s%N)
  kill -TERM "$game_pid"
  e2e_wait_gone "$game_pid" 30 || e2e_stop "$start: the game did not end on SIGTERM with the store locked"
  took_ms=$((($(date +%s%N) - closed) / 1000000))
  rc=0
  wait "$game_pid" || rc=$?
  e2e_forget "$game_pid"
  [ "$rc" = 0 ] || e2e_fail "$start: exit code $rc with the store locked"
  echo "SIGTERM with the store locked by a running program, $start: ended after $took_ms ms"
  ((took_ms < 4500)) || e2e_fail "$start: the shut-down waited $took_ms ms for the store's lock"
done
kill "$holder_pid"
wait "$holder_pid" 2>/dev/null || true
e2e_forget "$holder_pid"
e2e_finish "kill during play"
