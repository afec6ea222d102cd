#!/usr/bin/env bash
# The built game in a real X server, played with real key events: a new game, moves, a drop,
# pause, the language switch, End Game and Alt+F4; then the files it leaves and the pixels it
# showed are checked.
# Usage: game_e2e.sh KREISLA_BINARY HELP_DIR
set -euo pipefail
game=$(realpath "$1")
help_dir=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_display
cp "$help_dir"/*.hlp "$root/work/" 2>/dev/null || true
fail() { e2e_fail "$*"; }

"$game" >"$root/game.log" 2>&1 &
game_pid=$!
e2e_track "$game_pid"
wid=$(e2e_window_of "$game_pid") || fail "no game window"
key() { e2e_key "$wid" "$@"; }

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
for _ in $(seq 50); do          # a busy machine takes its time to handle the key
  title=$(xdotool getwindowname "$wid")
  [[ $title == "Whirlytiles '97"* ]] && break
  sleep 0.1
done
case "$title" in "Whirlytiles '97"*) ;; *) fail "title after F7: $title" ;; esac
key F4                          # End Game: the message box, closed with Enter
box=$(e2e_window_named "^Whirlytiles '97\$" 30) || fail "no game-over box after F4"
e2e_key "$box" Return
for _ in $(seq 100); do xdotool search --onlyvisible --name "^Whirlytiles '97\$" >/dev/null 2>&1 || break; sleep 0.1; done
key alt+F4
e2e_wait_gone "$game_pid" 30 || fail "the game did not end on Alt+F4"  # a sanitized one checks its leaks first
wait "$game_pid" || fail "exit code $?"
e2e_forget "$game_pid"

reg=$e2e_reg
grep -q '"Language"="English"' "$reg" || fail "Language not saved"
grep -q '"LastPos"="' "$reg" || fail "LastPos not saved"
[ "$(stat -c %s "$root/work/highs.kla")" = 550 ] || fail "highscore file not 550 bytes"
echo "game end to end ($E2E_WM): ok"
