#!/usr/bin/env bash
# The game as a native Wayland client under a headless weston: it starts, paints its board
# (a screenshot of the compositor's output), its dialogs and boxes are transient children of the
# game window, and SIGTERM (a session's end) closes it in order, its files written and its stored
# position kept (a Wayland client cannot learn its place). Skipped (77) where weston or Qt's
# Wayland platform cannot start.
# Usage: wayland_e2e.sh KREISLA_BINARY TRANSIENT_TEST_BINARY
set -euo pipefail
game=$(realpath "$1")
transient_test=$(realpath "$2")
for tool in weston weston-screenshooter convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
root=$(mktemp -d /tmp/kreisla-wayland-XXXXXX)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL (wayland): $*" >&2; [[ -f $root/weston.log ]] && tail -5 "$root/weston.log" >&2; exit 1; }

export HOME=$root/home XDG_CONFIG_HOME=$root/home/.config XDG_DATA_HOME=$root/home/.local/share
export XDG_RUNTIME_DIR=$root/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$root/work"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=kreisla-wayland-$$
# --debug lets weston-screenshooter take the output.
weston --backend=headless-backend.so --socket="$socket" --width=1280 --height=1024 --use-pixman --debug \
  >"$root/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/$socket ]] && break; sleep 0.05; done
[[ -S $XDG_RUNTIME_DIR/$socket ]] || { echo "SKIP: weston did not start: $(tail -3 "$root/weston.log")"; exit 77; }
unset DISPLAY
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
# In a sanitized build: Qt's Wayland platform leaves allocations of its own at exit, some in a
# plugin already unloaded (no suppression can name it), so the leak check is off for these runs.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

cd "$root/work"
"$game" >"$root/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
sleep 3
kill -0 "$game_pid" 2>/dev/null || fail "the game ended at start: $(tail -3 "$root/game.log")"

# The board: a white square of 21 cells, framed in black, on the light grey client area.
rm -f wayland-screenshot-*.png
weston-screenshooter >"$root/shot.log" 2>&1 || fail "no screenshot: $(cat "$root/shot.log")"
shot=$(ls wayland-screenshot-*.png 2>/dev/null | head -n 1)
[[ -n $shot ]] || fail "the screenshot was not written"
[[ -n ${E2E_SHOTS:-} ]] && { mkdir -p "$E2E_SHOTS"; cp "$shot" "$E2E_SHOTS/wayland-board.png"; }
count() { convert "$shot" -format %c histogram:info:- | grep -i -E "#$1( |$)" | awk '{s += $1} END {print s + 0}' | tr -d :; }
white=$(count FFFFFF)
grey=$(count C0C0C0)
(( white > 100000 )) || fail "no white board on screen ($white white pixels)"
(( grey > 5000 )) || fail "no grey client area on screen ($grey grey pixels)"

# Dialogs and boxes over the game window, as the compositor sees them.
(cd "$root" && "$transient_test" --gtest_filter='window_transient.*' >"$root/transient.log" 2>&1) ||
  fail "dialogs are no transient children under Wayland: $(grep -E 'Failure|Expected|Which is' "$root/transient.log" | head -5)"

kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
pids=("${pids[@]:0:1}")
(( status == 0 )) || fail "exit status $status on SIGTERM: $(tail -3 "$root/game.log")"
reg=$XDG_CONFIG_HOME/Brimtide/registry/current_user.txt
grep -qxF '"LastPos"="00010,00010,00400,00476"' "$reg" ||
  fail "stored rectangle after SIGTERM: $(grep LastPos "$reg" || echo none)"
[[ $(stat -c %s "$root/work/highs.kla" 2>/dev/null) == 550 ]] || fail "the highscore file was not written"
echo "wayland end to end: ok"
