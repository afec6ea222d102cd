#!/usr/bin/env bash
# Builds the game and its window benchmarks optimised and runs them in an X server of their own:
# painting the board, the tick rate at a 1 ms timer against a bare widget, and start-up to the
# first painted window and idle memory against a bare Qt window (and what the sound libraries
# would cost a bare window that loaded them before its first paint). Prints each benchmark's own
# output, then a table of the figures, with the ratio and its goal where there is one.
# Usage: scripts/bench_window.sh [STARTS]   (STARTS: counted start-ups of each program, default 9)
# BUILD_DIR names the build directory (default build-release).
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-9}
build=${BUILD_DIR:-build-release}

bash scripts/deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kreisla window_bench bare_window bare_window_game_libraries window_startup \
  window_startup_steps
game=$PWD/$build/window/kreisla
bench=$PWD/$build/bench

tmp=$(mktemp -d)
trap 'kill ${xvfb_pid:-} 2>/dev/null || true; rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share
export XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$tmp/work"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM BARE_WINDOW_MENU BARE_WINDOW_QUIT_AFTER_PAINT
cd "$tmp/work"

# A display of our own, large enough for a 1920 x 1080 client area; a black root, so that the
# start-up benchmark can tell a painted window from an unpainted one.
for n in $(seq 90 140); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp -br >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "no X server on $display" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }

gbench=(--benchmark_format=csv --benchmark_repetitions=5 --benchmark_report_aggregates_only=true)

echo "== painting, offscreen platform"
QT_QPA_PLATFORM=offscreen "$bench/window_bench" --benchmark_filter='paint|draw' "${gbench[@]}" \
  2>/dev/null | tee "$tmp/paint_offscreen.csv"
echo "== painting, in the X server"
"$bench/window_bench" --benchmark_filter='paint' "${gbench[@]}" 2>/dev/null | tee "$tmp/paint_x.csv"
echo "== tick rate at 1 ms, in the X server"
"$bench/window_bench" --benchmark_filter='tick_rate' --benchmark_format=csv 2>/dev/null | tee "$tmp/tick.csv"
echo "== start-up, later starts"
"$bench/window_startup" --runs "$starts" "$game" "$bench/bare_window" | tee "$tmp/startup.txt"
echo "== start-up, first starts"
"$bench/window_startup" --runs "$starts" --first-start "$game" "$bench/bare_window" | tee "$tmp/startup_first.txt"
echo "== start-up, later starts, against a bare window with a menu bar and text"
BARE_WINDOW_MENU=1 "$bench/window_startup" --runs "$starts" "$game" "$bench/bare_window" | tee "$tmp/startup_menu.txt"
echo "== start-up, first starts, against a bare window with a menu bar and text"
BARE_WINDOW_MENU=1 "$bench/window_startup" --runs "$starts" --first-start "$game" "$bench/bare_window" |
  tee "$tmp/startup_menu_first.txt"
echo "== start-up, later starts: a bare window with menu and text that loads the game's libraries, against one that does not"
BARE_WINDOW_MENU=1 "$bench/window_startup" --runs "$starts" --game-is-bare "$bench/bare_window_game_libraries" \
  "$bench/bare_window" | tee "$tmp/startup_libraries.txt"
echo "== the game's start-up steps (a first start)"
"$bench/window_startup_steps"

# A column of a Google Benchmark CSV row, by the row's name and the column's header.
csv() {
  awk -F, -v name="$2" -v col="$3" '
    NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); at[h] = i }; next }
    { n = $1; gsub(/"/, "", n); if (n == name) { print $(at[col]); exit } }' "$1"
}
time_of() { printf '%.3g %s' "$(csv "$1" "$2" real_time)" "$(csv "$1" "$2" time_unit)"; }
# A field of the start-up benchmark's result line.
result() { sed -n 's/^result //p' "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
verdict() { awk -v v="$1" -v op="$2" -v goal="$3" 'BEGIN {
  ok = (op == ">=") ? v >= goal : v <= goal; print (ok ? "met" : "MISSED") }'; }

row() { printf '  %-58s %-28s %s\n' "$@"; }
echo
echo "== figures (medians)"
row "what" "figure" "goal"
row "full repaint, 41 x 41 board, 1920 x 1080 client, offscreen" \
  "$(time_of "$tmp/paint_offscreen.csv" paint_full_board_median)" ""
row "  the same with erase" "$(time_of "$tmp/paint_offscreen.csv" paint_full_board_erased_median)" ""
row "  the same in the X server" "$(time_of "$tmp/paint_x.csv" paint_full_board_median)" ""
row "  the board's drawing alone, no widget" "$(time_of "$tmp/paint_offscreen.csv" draw_board_only_median)" ""
row "frame of a moving piece (4 cells), offscreen" \
  "$(time_of "$tmp/paint_offscreen.csv" paint_moving_piece_median)" ""
row "  the same in the X server" "$(time_of "$tmp/paint_x.csv" paint_moving_piece_median)" ""
for t in "big:0" "big:1"; do
  name="tick_rate_at_1ms/$t/turn_s:1/rounds:9/iterations:1/manual_time"
  ratio=$(csv "$tmp/tick.csv" "$name" ratio)
  label="ticks a second at 1 ms, game / bare widget"
  [ "$t" = "big:1" ] && label="  the same with a 1920 x 1080 client"
  row "$label" "$(printf '%.0f / %.0f = %.3f' "$(csv "$tmp/tick.csv" "$name" game_hz)" \
    "$(csv "$tmp/tick.csv" "$name" bare_hz)" "$ratio")" ">= 0.97 $(verdict "$ratio" ">=" 0.97)"
  row "  game / bare widget repainting 4 cells a tick" "$(printf '%.0f / %.0f = %.3f' \
    "$(csv "$tmp/tick.csv" "$name" game_hz)" "$(csv "$tmp/tick.csv" "$name" painting_hz)" \
    "$(csv "$tmp/tick.csv" "$name" ratio_to_painting)")" "(no goal)"
done
for f in startup startup_first; do
  label="start to painted window, game / bare window, later start"
  [ "$f" = startup_first ] && label="  the same, first start (registry defaults written)"
  ratio=$(result "$tmp/$f.txt" painted_ratio)
  row "$label" "$(result "$tmp/$f.txt" painted_game_ms) / $(result "$tmp/$f.txt" painted_bare_ms) ms = $ratio" \
    "<= 1.30 $(verdict "$ratio" "<=" 1.30)"
done
delta=$(result "$tmp/startup.txt" rss_delta_mib)
row "idle RSS, game - bare window" \
  "$(result "$tmp/startup.txt" rss_game_mib) - $(result "$tmp/startup.txt" rss_bare_mib) = $delta MiB" \
  "<= +15 MiB $(verdict "$delta" "<=" 15)"
for f in startup_menu:1.08 startup_menu_first:1.15; do
  goal=${f#*:}
  f=${f%:*}
  label="start to painted, game / bare window with menu and text, later start"
  [ "$f" = startup_menu_first ] && label="  the same, first start"
  ratio=$(result "$tmp/$f.txt" painted_ratio)
  row "$label" "$(result "$tmp/$f.txt" painted_game_ms) / $(result "$tmp/$f.txt" painted_bare_ms) ms = $ratio" \
    "<= $goal $(verdict "$ratio" "<=" "$goal")"
done
delta=$(result "$tmp/startup_menu.txt" rss_delta_mib)
row "idle RSS, game - bare window with menu and text" "$delta MiB" "<= +2.5 MiB $(verdict "$delta" "<=" 2.5)"
f=$tmp/startup_libraries.txt
row "  bare window loading the sound libraries before its paint / bare, later" \
  "$(result "$f" painted_game_ms) / $(result "$f" painted_bare_ms) ms = $(result "$f" painted_ratio)" "(no goal)"
row "  idle RSS, bare loading the sound libraries - bare" "$(result "$f" rss_delta_mib) MiB" "(no goal)"
