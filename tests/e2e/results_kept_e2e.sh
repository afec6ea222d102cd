#!/usr/bin/env bash
# Results are on disk from the moment they enter the table: the game killed with SIGKILL after a
# result keeps it, and two copies of the game on one data directory keep each other's results,
# whichever closes first, and a second copy that only stood open closes last without erasing
# the first one's. The file stays ten sorted, well-formed lines.
# Usage: results_kept_e2e.sh KREISLA_BINARY
set -euo pipefail
game=$(realpath "$1")
. "$(dirname "$0")/result_lib.sh"
e2e_init
e2e_start_display
fail() { e2e_fail "$*"; }

# The game PID with window WID ended with Alt+F4 (exit code 0).
close_game() {
  local pid=$1 wid=$2 rc=0
  e2e_key "$wid" alt+F4
  e2e_wait_gone "$pid" 10 || fail "a copy did not end on Alt+F4"
  wait "$pid" || rc=$?
  e2e_forget "$pid"
  [[ $rc == 0 ]] || fail "a copy ended with exit code $rc"
}

expect_names() {
  local name
  for name in "$@"; do
    e2e_table_has "$name" || fail "\"$name\" is not in the highscore file: $(cat "$root/work/highs.kla")"
  done
  e2e_table_whole || fail "the highscore file is not whole: $(cat -A "$root/work/highs.kla")"
}

# Killed with no chance to save: the result entered is already on disk.
e2e_seed_table
e2e_start_game
e2e_enter_result "$game_pid" "$wid" "Killed" kill-9
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null || true
e2e_forget "$game_pid"
expect_names "Killed"
echo "kill -9 after a result: kept"

# Two copies, each with a result; the first or the second closes first.
for first in A B; do
  e2e_seed_table
  e2e_start_game
  pid_a=$game_pid wid_a=$wid
  e2e_start_game
  pid_b=$game_pid wid_b=$wid
  e2e_enter_result "$pid_a" "$wid_a" "Copy A, $first first" "copies-$first-a"
  e2e_enter_result "$pid_b" "$wid_b" "Copy B, $first first" "copies-$first-b"
  if [[ $first == A ]]; then
    close_game "$pid_a" "$wid_a"
    close_game "$pid_b" "$wid_b"
  else
    close_game "$pid_b" "$wid_b"
    close_game "$pid_a" "$wid_a"
  fi
  expect_names "Copy A, $first first" "Copy B, $first first"
  echo "two copies with results, $first closed first: both kept"
done

# A second copy that was only opened closes last.
e2e_seed_table
e2e_start_game
pid_a=$game_pid wid_a=$wid
e2e_start_game
pid_b=$game_pid wid_b=$wid
e2e_enter_result "$pid_a" "$wid_a" "Played" idle-second
close_game "$pid_a" "$wid_a"
close_game "$pid_b" "$wid_b"
expect_names "Played"
echo "an idle second copy closed last: the result kept"
echo "results kept ($E2E_WM): ok"
