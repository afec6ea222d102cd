#!/usr/bin/env bash
# Results are on disk from the moment they enter the table: the game killed with SIGKILL after a
# result keeps it, and two copies of the game on one data directory keep each other's results,
# whichever closes first, and a second copy that only stood open closes last without erasing
# the first one's. Five copies confirming their names at once on a slow disk (every fsync takes
# 1.5 s) keep all five. A file-size limit (ulimit -f 0) makes the save fail with its warning,
# not kill the game, and the result is written once the limit is gone. The file stays ten
# sorted, well-formed lines.
# Usage: results_kept_e2e.sh KREISLA_BINARY SLOW_FSYNC_LIBRARY
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
game=$(realpath "$1")
slow_fsync=$(realpath "$2")
. "$(dirname "$0")/result_lib.sh"
e2e_init
e2e_start_display

# The game PID with window WID ended with Alt+F4 (exit code 0).
close_game() {
  local pid=$1 wid=$2 rc=0
  e2e_key "$wid" alt+F4
  e2e_wait_gone "$pid" 10 || e2e_stop "a copy did not end on Alt+F4"
  wait "$pid" || rc=$?
  e2e_forget "$pid"
  [[ $rc == 0 ]] || e2e_fail "a copy ended with exit code $rc"
}

expect_names() {
  local name
  for name in "$@"; do
    e2e_table_has "$name" || e2e_fail "\"$name\" is not in the highscore file: $(cat "$root/work/highs.kla")"
  done
  e2e_table_whole || e2e_fail "the highscore file is not whole: $(cat -A "$root/work/highs.kla")"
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
# In the game PID with main window WID: NAME typed into the highscore dialog of a game ended at
# once, not yet confirmed. Prints the dialog's window.
name_typed() {
  local windows
  windows=$(e2e_type_result_name "$@")
  echo "${windows#* }"
}

# What follows is about the files, the same under every display; under sway several copies at
# once meet Qt's activation requests there, which mark a copy's window urgent (a fault of Qt's
# Wayland platform, not of the saves).
if [[ $E2E_WM == sway ]]; then
  echo "five slow copies and the file-size limit: under X only"
  e2e_finish "results kept"
fi

# Five copies on a slow disk, their names confirmed within a fraction of a second: each save waits
# for the copy before it (about 3 s of fsync each), none replaces the file without the lock.
e2e_seed_table
pids=() mains=() dialogs=()
for i in 1 2 3 4 5; do
  LD_PRELOAD=$slow_fsync KREISLA_TEST_FSYNC_MS=1500 e2e_start_game
  pids+=("$game_pid") mains+=("$wid")
done
for i in 0 1 2 3 4; do
  dialogs+=("$(name_typed "${pids[i]}" "${mains[i]}" "Slow disk $((i + 1))")")
done
started=$(date +%s.%N)
if [[ $E2E_WM == sway ]]; then
  for d in "${dialogs[@]}"; do e2e_key "$d" Return; done
else
  confirm=()
  for d in "${dialogs[@]}"; do confirm+=(windowfocus "$d" key Return); done
  xdotool "${confirm[@]}"   # all five within a fraction of a second
fi
# Each copy shows its table once its save is done: a window other than its main window and its
# name dialog.
tables=()
for i in 0 1 2 3 4; do
  table=
  for _ in $(seq 400); do
    table=$(e2e_windows_of "${pids[i]}" | grep -v -x -e "${mains[i]}" -e "${dialogs[i]}" | head -n 1 || true)
    [[ -n $table ]] && break
    kill -0 "${pids[i]}" 2>/dev/null || e2e_stop "copy $((i + 1)) ended"
    sleep 0.1
  done
  [[ -n $table ]] || e2e_stop "copy $((i + 1)) showed no table"
  tables+=("$table")
done
echo "five saves on a slow disk took $(echo "$(date +%s.%N) - $started" | bc) s"
e2e_shot slow-disk-tables
for i in 0 1 2 3 4; do e2e_key "${tables[i]}" Return; done
for i in 0 1 2 3 4; do close_game "${pids[i]}" "${mains[i]}"; done
expect_names "Slow disk 1" "Slow disk 2" "Slow disk 3" "Slow disk 4" "Slow disk 5"
echo "five copies saving at once on a slow disk: all five kept"

# A file-size limit of 0 (the soft one, so that the test can lift it): the save after the name fails with the write-failed warning and the game
# runs on; with the limit lifted the shut-down writes the result.
e2e_seed_table
( ulimit -S -f 0; e2e_run env --default-signal=INT,HUP,TERM "$game" ) >/dev/null 2>&1 &
game_pid=$!
e2e_track "$game_pid"
wid=$(e2e_window_of "$game_pid") || e2e_stop "no game window under a file-size limit"
dialog=$(name_typed "$game_pid" "$wid" "Size limit")
e2e_key "$dialog" Return
warning=$(e2e_other_window "$game_pid" "$wid") || e2e_stop "no warning after the failed save (game alive: $(kill -0 "$game_pid" 2>/dev/null && echo yes || echo no))"
sleep 0.3
e2e_shot size-limit-warning
kill -0 "$game_pid" 2>/dev/null || e2e_stop "the game ended at the save"
e2e_table_has "Size limit" && e2e_fail "written past the file-size limit"
e2e_key "$warning" Return
table=$(e2e_other_window "$game_pid" "$wid") || e2e_stop "no highscore table after the warning"
e2e_key "$table" Return
prlimit --pid "$game_pid" --fsize=unlimited
close_game "$game_pid" "$wid"
expect_names "Size limit"
echo "a file-size limit at the save: warned, the game ran on, the result written later"
e2e_finish "results kept"
