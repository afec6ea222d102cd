#!/usr/bin/env bash
# The game's session ends while a result it entered stands in its table: SIGTERM (a logout,
# systemctl --user stop), SIGHUP, SIGINT, SIGTERM with the highscore table still open, the main
# window destroyed by another X client, and the X server gone. Each time the name is in the
# highscore file afterwards and "LastPos" holds the window's last place; the orderly endings
# exit with 0, the lost X server with Qt's 1. Under sway the compositor gone stands for the X
# server; no other client can destroy a window there, and the game keeps the stored position
# (it cannot learn its own), so only the rectangle's size is its.
# Usage: session_end_e2e.sh KREISLA_BINARY
set -euo pipefail
game=$(realpath "$1")
. "$(dirname "$0")/result_lib.sh"
e2e_init
e2e_start_display
fail() { e2e_fail "$*"; }

last_pos() { sed -n 's/^"LastPos"="\(.*\)"$/\1/p' "$e2e_reg"; }

# ending, how it is done (the signal is the ending's name), the exit code it gives
cases=(
  "TERM        signal   0"
  "HUP         signal   0"
  "INT         signal   0"
  "TERM-open   signal   0"
  "windowclose xdotool  0"
  "X-gone      kill-x   1"
)
x=100
for entry in "${cases[@]}"; do
  read -r ending how expected <<<"$entry"
  if [[ $E2E_WM == sway && $how == xdotool ]]; then
    echo "$ending: sway lets no other client destroy a window: skipped"
    continue
  fi
  name="Ended by $ending"
  e2e_seed_table
  # A rectangle of an earlier run, which the window's new one must replace.
  mkdir -p "$(dirname "$e2e_reg")"
  printf '[Software\\Brimtide\\Kreisla97]\n"LastPos"="00050,00060,00440,00526"\n' >"$e2e_reg"
  : >"$root/game.log"
  e2e_start_game
  if [[ $E2E_WM == sway ]]; then
    outer_x=50 outer_y=60                       # the stored place, kept
  else
    before=$(e2e_outer_geometry "$wid")
    e2e_move "$wid" "$x" 90
    moved() { [[ $(e2e_outer_geometry "$wid") != "$before" ]]; }
    e2e_wait_for 5 moved || fail "$ending: the window did not move"
    # Where the window's outer corner went, bare or framed by the window manager (which may put
    # the frame, not the client, at the place asked for).
    read -r outer_x outer_y _ <<<"$(e2e_outer_geometry "$wid")"
  fi
  keep=closed
  [[ $ending == *-open ]] && keep=open
  e2e_enter_result "$game_pid" "$wid" "$name" "table-$ending" "$keep"
  case $how in
    signal) kill "-${ending%%-*}" "$game_pid" ;;
    xdotool) xdotool windowclose "$wid" ;;
    kill-x) if [[ $E2E_WM == sway ]]; then kill "$e2e_sway_pid"; else kill "$e2e_xvfb_pid"; fi ;;
  esac
  e2e_wait_gone "$game_pid" 10 || fail "$ending: the game still runs ($(tail -n 3 "$root/game.log"))"
  rc=0
  wait "$game_pid" || rc=$?
  e2e_forget "$game_pid"
  [[ $rc == "$expected" ]] || fail "$ending: exit code $rc, not $expected ($(tail -n 3 "$root/game.log"))"
  e2e_table_has "$name" || fail "$ending: \"$name\" is not in the highscore file: $(cat "$root/work/highs.kla")"
  e2e_table_whole || fail "$ending: the highscore file is not whole"
  [[ $(last_pos) == "$(printf '%05d,%05d,' "$outer_x" "$outer_y")"* ]] ||
    fail "$ending: LastPos $(last_pos), not at $outer_x,$outer_y"
  grep -q -i -e 'core dumped' -e 'QPainter' "$root/game.log" && fail "$ending: $(cat "$root/game.log")"
  echo "$ending: exit $rc, the result and the rectangle saved"
  x=$((x + 40))
done
echo "session end ($E2E_WM): ok"
