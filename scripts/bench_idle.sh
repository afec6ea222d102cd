#!/usr/bin/env bash
# How often the game's main thread wakes while nothing happens on screen: at its title, paused,
# a game running (for comparison, over one second) and minimised (minimising pauses), each over SECONDS (default 20), in an X
# server of its own without a window manager and under openbox. Counts the main thread's
# voluntary context switches, as the kernel reports them.
# Usage: scripts/bench_idle.sh [SECONDS]   (BUILD_DIR names the build directory, default build;
# KREISLA names a game program to measure instead, e.g. an older build to compare with)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${BUILD_DIR:-build}
if [[ -n ${KREISLA:-} ]]; then
  game=$(realpath "$KREISLA")
else
  cmake --build "$build" --target kreisla >/dev/null
  game=$(realpath "$build/window/kreisla")
fi

# The main thread's wake-ups over the measuring time.
wakeups() {
  local file=/proc/$game_pid/task/$game_pid/status before after
  before=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$file")
  sleep "$seconds"
  after=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$file")
  echo $((after - before))
}

for wm in bare openbox; do
  (
    export E2E_WM=$wm
    . tests/e2e/lib.sh
    e2e_init
    e2e_start_display
    settle() { sleep 2; }  # the first paints and the window manager's messages are over
    e2e_start_game
    settle
    echo "$wm: at the title     $(wakeups) wake-ups in $seconds s"
    e2e_key "$wid" F2
    e2e_key "$wid" F3
    settle
    echo "$wm: paused           $(wakeups) wake-ups in $seconds s"
    e2e_key "$wid" F3
    sleep 1
    echo "$wm: running          $(seconds=1 wakeups) wake-ups in 1 s"
    # Without a window manager nothing minimises a window.
    if [[ $wm != bare ]]; then
      xdotool windowminimize "$wid"
      settle
      echo "$wm: minimised        $(wakeups) wake-ups in $seconds s"
    fi
  )
done
