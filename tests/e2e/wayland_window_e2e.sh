#!/usr/bin/env bash
# The main window's tests that hold on every platform, run as a native Wayland client under a
# headless compositor: the saved rectangle keeps its position and only its size follows the
# window. Skipped (77) where weston or Qt's Wayland platform cannot start.
# Usage: wayland_window_e2e.sh TEST_BINARY GTEST_FILTER
set -euo pipefail
binary=$(realpath "$1")
filter=$2
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
root=$(mktemp -d /tmp/kreisla-wayland-XXXXXX)
weston_pid=
cleanup() {
  if [[ -n $weston_pid ]]; then kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; fi
  rm -rf "$root"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$root/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=kreisla-test-$$
weston --backend=headless-backend.so --socket="$socket" --width=1280 --height=1024 --use-pixman \
  >"$root/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/$socket ]] && break; sleep 0.05; done
[[ -S $XDG_RUNTIME_DIR/$socket ]] || { echo "SKIP: weston did not start: $(tail -3 "$root/weston.log")"; exit 77; }
unset DISPLAY
# In a sanitized build: Qt's Wayland platform leaves allocations of its own at exit, some in a
# plugin already unloaded (no suppression can name it), so the leak check is off for this run.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
cd "$root"
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$binary" --gtest_filter="$filter"
