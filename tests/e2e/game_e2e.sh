#!/usr/bin/env bash
# The built game in a real X server, played with real key events: a new game, moves, a drop,
# pause, the language switch, End Game and Alt+F4; then the files it leaves and the pixels it
# showed are checked.
# Usage: game_e2e.sh KREISLA_BINARY HELP_DIR
set -euo pipefail
game=$(realpath "$1")
help_dir=$(realpath "$2")

root=$(mktemp -d)
trap 'kill ${game_pid:-} ${xvfb_pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT
export HOME=$root XDG_CONFIG_HOME=$root/.config XDG_DATA_HOME=$root/.local/share
export XDG_RUNTIME_DIR=$root/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$root/work"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$help_dir"/*.hlp "$root/work/" 2>/dev/null || true
unset QT_QPA_PLATFORM

fail() { echo "FAIL: $*" >&2; exit 1; }

# A display of our own: the server picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" >"$root/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$root/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$root/display")
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

cd "$root/work"
"$game" >"$root/game.log" 2>&1 &
game_pid=$!
wid=$(xdotool search --sync --onlyvisible --name "Kreisla" | head -n 1)
[ -n "$wid" ] || fail "no game window"
key() { xdotool windowfocus --sync "$wid" 2>/dev/null || true; xdotool key --delay 60 "$@"; sleep 0.2; }

key F2
sleep 1.2                      # the first tick spawns the piece at 900 ms
key Left Right Up Down
key space
sleep 0.5
import -window root "$root/playing.png"
# Blocks were drawn: the screen holds several of the palette's main colours.
colours=$(convert "$root/playing.png" -format %c histogram:info:- |
  grep -c -E '#(FF0000|4040FF|00FF00)' || true)
[ "$colours" -ge 1 ] || fail "no block colours on screen"
white=$(convert "$root/playing.png" -format %c histogram:info:- | grep -E '#FFFFFF' | awk '{print $1}' | tr -d :)
[ "${white:-0}" -gt 20000 ] || fail "no white board on screen ($white)"

key F3                          # pause
key F7                          # English
title=$(xdotool getwindowname "$wid")
case "$title" in "Whirlytiles '97"*) ;; *) fail "title after F7: $title" ;; esac
key F4                          # End Game: the message box, closed with Enter
sleep 0.5
xdotool key Return
sleep 0.5
key alt+F4
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end on Alt+F4"
wait "$game_pid" || fail "exit code $?"
game_pid=

reg=$XDG_CONFIG_HOME/Brimtide/registry/current_user.txt
grep -q '"Language"="English"' "$reg" || fail "Language not saved"
grep -q '"LastPos"="' "$reg" || fail "LastPos not saved"
[ "$(stat -c %s "$root/work/highs.kla")" = 550 ] || fail "highscore file not 550 bytes"
echo "game end to end: ok"
