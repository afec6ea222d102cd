#!/usr/bin/env bash
# The game's dialogs as a desktop shows them: About, Difficulty and the highscore table opened
# with their keys, bare and under a window manager, at scale 1 and 2 on a 1280 x 1024 screen.
# Each dialog lies wholly on the screen and over the game window; the game's keys stay silent
# while one is open. Screenshots of every dialog land in SHOTS_DIR.
# Usage: dialogs_e2e.sh KREISLA_BINARY SHOTS_DIR
set -euo pipefail
game=$(realpath "$1")
shots=$2
for tool in Xvfb xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done
mkdir -p "$shots"
unset QT_QPA_PLATFORM

root=$(mktemp -d)
cleanup() {
  for pid in ${game_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL ($setting): $*" >&2; exit 1; }

# Absolute x y width height of a window's client area.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# The game's other visible window: the dialog.
dialog_window() {
  for _ in $(seq 50); do
    local d
    d=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -v -x "$wid" | tail -n 1 || true)
    [ -n "$d" ] && { echo "$d"; return; }
    sleep 0.1
  done
}

run_setting() {  # wm scale
  local wm=$1 scale=$2
  setting="$wm, scale $scale"
  local home=$root/$wm-$scale
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$home/work"
  chmod 700 "$XDG_RUNTIME_DIR"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$home/display" >"$home/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -n 1 "$home/display")
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  wm_pid=
  if [ "$wm" = openbox ]; then
    command -v openbox >/dev/null || { echo "SKIP: openbox missing"; exit 77; }
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 0.5
  fi
  (cd "$home/work" && QT_SCALE_FACTOR=$scale exec "$game") >"$home/game.log" 2>&1 &
  game_pid=$!
  wid=$(xdotool search --sync --onlyvisible --name "Kreisla" | head -n 1)
  [ -n "$wid" ] || fail "no game window"
  sleep 0.5
  read -r gx gy gw gh < <(geometry "$wid")

  local keys name
  for keys in "shift+F1:about" "F6:options" "F5:table"; do
    name=${keys#*:}
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool key "${keys%%:*}"
    local d
    d=$(dialog_window)
    [ -n "$d" ] || fail "no $name dialog"
    sleep 0.5
    import -window root "$shots/$name-$wm-$scale.png"
    read -r x y w h < <(geometry "$d")
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ] ||
      fail "$name dialog at $x,$y ${w}x$h is not on the screen"
    local cx=$((x + w / 2)) cy=$((y + h / 2))
    [ "$cx" -ge "$gx" ] && [ "$cx" -le $((gx + gw)) ] && [ "$cy" -ge "$gy" ] && [ "$cy" -le $((gy + gh)) ] ||
      fail "$name dialog centred at $cx,$cy, not over the game at $gx,$gy ${gw}x$gh"
    # New Game typed into the game window while the dialog is open does nothing.
    xdotool windowfocus "$wid" 2>/dev/null || true
    xdotool key F2
    sleep 0.3
    xdotool windowfocus "$d" 2>/dev/null || true
    xdotool key Escape
    for _ in $(seq 30); do xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -q -x "$d" || break; sleep 0.1; done
    case "$(xdotool getwindowname "$wid")" in
      *Highscore*) fail "a game started behind the $name dialog" ;;
    esac
  done
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=
  [ -n "$wm_pid" ] && { kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; }
  wm_pid=
  kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=
}

for wm in bare openbox; do
  for scale in 1 2; do
    run_setting "$wm" "$scale"
  done
done
echo "dialogs: all on screen and over the game"
