#!/usr/bin/env bash
# Both programs where no display can be had, or only one they cannot draw on: no display at
# all, a forced platform that cannot start, a display of 8 bits. Each prints one clear line and
# exits with 1, before it writes anything, where Qt would abort with a core dump or draw nothing
# and crash. With a Wayland name that leads nowhere the game runs on X; with a compositor that
# answers (a headless weston beside the X server, when installed) it runs on Wayland, and saves
# its files when the compositor goes away under it.
# Usage: display_e2e.sh KREISLA_BINARY SETUP_BINARY
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
game=$(realpath "$1")
setup=$(realpath "$2")
. "$(dirname "$0")/result_lib.sh"
e2e_init
e2e_start_display
x_display=$DISPLAY
no_session="no graphical session: set DISPLAY or WAYLAND_DISPLAY"

# Nothing written: no settings store, nothing in the data directory.
nothing_written() {
  [[ ! -e $e2e_reg && -z $(ls -A "$root/work") ]]
}

# PROGRAM refused with exit code 1 and exactly the line LINE (a pattern) on stderr; the rest of
# the arguments are the environment it runs in.
refused() {
  local what=$1 program=$2 line=$3 rc=0
  shift 3
  env "$@" timeout 20 "$program" >"$root/out.log" 2>"$root/err.log" || rc=$?
  [[ $rc == 1 ]] || e2e_fail "$what, $(basename "$program"): exit code $rc ($(head -c 300 "$root/err.log"))"
  [[ $(wc -l <"$root/err.log") == 1 ]] && grep -q -x -e "$line" "$root/err.log" ||
    e2e_fail "$what, $(basename "$program"): said $(cat "$root/err.log")"
  nothing_written || e2e_fail "$what, $(basename "$program"): wrote files"
  echo "$what, $(basename "$program"): refused with \"$(cat "$root/err.log")\""
}

for program in "$game" "$setup"; do
  refused "no display" "$program" "$no_session" -u DISPLAY -u WAYLAND_DISPLAY
  refused "forced Wayland without a compositor" "$program" "$no_session" QT_QPA_PLATFORM=wayland
  refused "forced X without a server" "$program" "$no_session" -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:999
done

# A Wayland name that leads nowhere: the game falls back to X, and ends as usual.
WAYLAND_DISPLAY=nowhere-$$ e2e_start_game
e2e_shot x-fallback
e2e_key "$wid" alt+F4
e2e_wait_gone "$game_pid" 10 || e2e_stop "the game on X did not end on Alt+F4"
rc=0
wait "$game_pid" || rc=$?
e2e_forget "$game_pid"
[[ $rc == 0 ]] || e2e_fail "the game on X: exit code $rc"
echo "WAYLAND_DISPLAY naming no compositor: the game ran on X"

# A compositor that answers comes first, with DISPLAY set as well. The game ends in order on
# SIGTERM there; when the compositor goes away, Qt ends it with exit code 1, and the highscore
# file has been saved all the same (the game writes CR LF over the LF lines of the seed).
# A sanitized build checks for leaks at exit: Qt's Wayland platform keeps its protocol objects
# to the end of the process, which that check would report.
start_on_wayland() {
  WAYLAND_DISPLAY=$e2e_weston_socket ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    env --default-signal=TERM "$game" >>"$root/game.log" 2>&1 &
  game_pid=$!
  e2e_track "$game_pid"
  on_wayland() { ! kill -0 "$game_pid" 2>/dev/null || grep -q libqwayland "/proc/$game_pid/maps" 2>/dev/null; }
  e2e_wait_for 10 on_wayland
  grep -q libqwayland "/proc/$game_pid/maps" || e2e_stop "the game did not start on Wayland: $(cat "$root/game.log")"
  grep -q libqxcb "/proc/$game_pid/maps" && e2e_fail "the game loaded X as well"
  # Its window on weston's output: the game is up, its signal handling and its files with it.
  e2e_wait_for 20 e2e_weston_shows_window || e2e_stop "the game on Wayland showed no window"
}
ended_with() {
  local rc=0
  e2e_wait_gone "$game_pid" 10 || e2e_stop "the game on Wayland did not end ($1)"
  wait "$game_pid" || rc=$?
  e2e_forget "$game_pid"
  [[ $rc == "$2" ]] || e2e_fail "the game on Wayland, $1: exit code $rc ($(tail -n 3 "$root/game.log"))"
}
if command -v weston >/dev/null && command -v weston-screenshooter >/dev/null && e2e_qt_wayland; then
  e2e_start_weston 1024x768 || e2e_stop "weston did not start: $e2e_weston_error"
  : >"$root/game.log"
  start_on_wayland
  [[ -z ${E2E_SHOTS:-} ]] || e2e_weston_snap "$E2E_SHOTS/$(e2e_variant)-wayland.png"
  kill -TERM "$game_pid"
  ended_with SIGTERM 0
  # Its window gone from the output before the next game's is looked for.
  e2e_wait_for 10 e2e_weston_empty || e2e_fail "the game's window stayed on weston's output after it ended"
  echo "a compositor that answers: the game ran on Wayland and ended on SIGTERM"

  for i in $(seq 0 9); do printf '%-30s%020d%03d\n' "Seed $i" -1 0; done >"$root/work/highs.kla"
  cp "$root/work/highs.kla" "$root/highs.seeded"
  start_on_wayland
  kill "$e2e_weston_pid"
  ended_with "the compositor gone" 1
  wait "$e2e_weston_pid" 2>/dev/null || true
  e2e_forget "$e2e_weston_pid"
  # Nothing entered, so the save on the way out leaves the file byte for byte (a result entered
  # is saved as it enters: session_end_e2e loses the X server with one in the table).
  cmp -s "$root/work/highs.kla" "$root/highs.seeded" ||
    e2e_fail "the compositor gone: the highscore file changed: $(cat -A "$root/work/highs.kla")"
  [[ $(ls "$root/work") == highs.kla ]] || e2e_fail "the compositor gone: stray files: $(ls "$root/work")"
  echo "the compositor gone: the highscore file kept"
else
  echo "weston or Qt's Wayland platform is not installed: the Wayland cases are left out"
fi

# A display of 8 bits: refused at once, before the settings are read.
rm -rf "$root/work"/* "$XDG_CONFIG_HOME"/*
e2e_start_display 1024x768x8
e2e_shot depth-8
for program in "$game" "$setup"; do
  refused "an 8-bit display" "$program" "display depth 8 is too low: at least 16 bits per pixel are needed"
done
e2e_finish "display checks"
