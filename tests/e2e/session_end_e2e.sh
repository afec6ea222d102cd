#!/usr/bin/env bash
# The game's session ends while a result it entered stands in its table: SIGTERM (a logout,
# systemctl --user stop), SIGHUP, SIGINT, SIGTERM with the highscore table still open, the main
# window destroyed by another X client, and the X server gone. Each time the name is in the
# highscore file afterwards and "LastPos" holds the window's last place; the orderly endings
# exit with 0, the lost X server with Qt's 1. The same with the name typed but not yet
# confirmed (SIGTERM, the window closed, the X server gone): the name typed so far is entered;
# and with the game-over box still open: nothing is entered. A SIGTERM while a save's warning is
# open ends the game within a few seconds, saying on standard error what it could not write. A game started without standard
# input, output and error has the null device there, not its own files. Under sway the
# compositor gone stands for the X server; no other client can destroy a window there, and the
# game keeps the stored position (it cannot learn its own), so only the rectangle's size is its.
# Usage: session_end_e2e.sh KREISLA_BINARY
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
game=$(realpath "$1")
. "$(dirname "$0")/result_lib.sh"
e2e_init
e2e_start_display

last_pos() { sed -n 's/^"LastPos"="\(.*\)"$/\1/p' "$e2e_reg"; }

# The game as a launcher that closed them starts it: no standard input, output or error.
start_game_without_streams() {
  e2e_run env --default-signal=INT,HUP,TERM "$game" <&- >&- 2>&- &
  game_pid=$!
  e2e_track "$game_pid"
  wid=$(e2e_window_of "$game_pid") || e2e_stop "no game window without standard streams"
}

# A new game ended at once, up to STAGE: "box" leaves the game-over box open, "name" types NAME
# into the name dialog and leaves it open, unconfirmed.
end_game_up_to() {
  local stage=$1 name=$2
  if [[ $stage == name ]]; then
    e2e_type_result_name "$game_pid" "$wid" "$name" >/dev/null
  else
    e2e_key "$wid" F2
    e2e_key "$wid" F4
    e2e_other_window "$game_pid" "$wid" >/dev/null || e2e_stop "$name: no game-over box"
  fi
  sleep 0.3
  e2e_shot "$stage-$ending"
}

# Whether the highscore file holds a row whose name is all blanks.
blank_row() { grep -q -a '^ \{30\}[-0-9]' "$root/work/highs.kla"; }

# ending, how it is done (the signal is the ending's name), the exit code it gives, where the
# game stands then (table: a result entered; name: typed, unconfirmed; box: the game-over box
# open), how the game was started
cases=(
  "TERM             signal   0  table  desktop"
  "HUP              signal   0  table  desktop"
  "INT              signal   0  table  desktop"
  "TERM-open        signal   0  table  desktop"
  "windowclose      xdotool  0  table  desktop"
  "TERM-name        signal   0  name   desktop"
  "TERM-box         signal   0  box    desktop"
  "windowclose-name xdotool  0  name   desktop"
  "TERM-nostreams   signal   0  table  no-streams"
  "X-gone           kill-x   1  table  desktop"
  "X-gone-name      kill-x   1  name   desktop"
)
x=100
for entry in "${cases[@]}"; do
  read -r ending how expected stage start <<<"$entry"
  if [[ $E2E_WM == sway && $how == xdotool ]]; then
    echo "$ending: sway lets no other client destroy a window: skipped"
    continue
  fi
  # Qt's Wayland platform may find the lost compositor on its event thread, where the open name
  # dialog cannot be read: there the typed name is not taken yet.
  if [[ $E2E_WM == sway && $ending == X-gone-name ]]; then
    echo "$ending: the compositor lost with the name dialog open: not taken on Wayland yet, skipped"
    continue
  fi
  name="Ended by $ending"
  # The display of an earlier case is gone with it.
  display_pid=${e2e_xvfb_pid:-}
  [[ $E2E_WM != sway ]] || display_pid=${e2e_sway_pid:-}
  kill -0 "$display_pid" 2>/dev/null || e2e_start_display
  e2e_seed_table
  # A rectangle of an earlier run, which the window's new one must replace.
  mkdir -p "$(dirname "$e2e_reg")"
  printf '[Software\\Brimtide\\Kreisla97]\n"LastPos"="00050,00060,00440,00526"\n' >"$e2e_reg"
  : >"$root/game.log"
  if [[ $start == no-streams ]]; then
    start_game_without_streams
    for fd in 0 1 2; do
      [[ $(readlink "/proc/$game_pid/fd/$fd") == /dev/null ]] ||
        e2e_fail "$ending: descriptor $fd is $(readlink "/proc/$game_pid/fd/$fd"), not the null device"
    done
  else
    e2e_start_game
  fi
  if [[ $E2E_WM == sway ]]; then
    outer_x=50 outer_y=60                       # the stored place, kept
  else
    before=$(e2e_outer_geometry "$wid")
    e2e_move "$wid" "$x" 90
    moved() { [[ $(e2e_outer_geometry "$wid") != "$before" ]]; }
    e2e_wait_for 5 moved || e2e_fail "$ending: the window did not move"
    # Where the window's outer corner went, bare or framed by the window manager (which may put
    # the frame, not the client, at the place asked for).
    read -r outer_x outer_y _ <<<"$(e2e_outer_geometry "$wid")"
  fi
  keep=closed
  [[ $ending == *-open ]] && keep=open
  if [[ $stage == table ]]; then
    e2e_enter_result "$game_pid" "$wid" "$name" "table-$ending" "$keep"
  else
    end_game_up_to "$stage" "$name"
  fi
  case $how in
    signal) kill "-${ending%%-*}" "$game_pid" ;;
    xdotool) xdotool windowclose "$wid" ;;
    kill-x) if [[ $E2E_WM == sway ]]; then kill "$e2e_sway_pid"; else kill "$e2e_xvfb_pid"; fi ;;
  esac
  e2e_wait_gone "$game_pid" 10 || e2e_stop "$ending: the game still runs ($(tail -n 3 "$root/game.log"))"
  rc=0
  wait "$game_pid" || rc=$?
  e2e_forget "$game_pid"
  [[ $rc == "$expected" ]] || e2e_fail "$ending: exit code $rc, not $expected ($(tail -n 3 "$root/game.log"))"
  if [[ $stage == box ]]; then
    [[ $(grep -c -a '^Seed ' "$root/work/highs.kla") == 10 ]] ||
      e2e_fail "$ending: a row entered while the game-over box was open: $(cat "$root/work/highs.kla")"
  else
    e2e_table_has "$name" || e2e_fail "$ending: \"$name\" is not in the highscore file: $(cat "$root/work/highs.kla")"
  fi
  ! blank_row || e2e_fail "$ending: a blank name in the highscore file: $(cat "$root/work/highs.kla")"
  e2e_table_whole || e2e_fail "$ending: the highscore file is not whole"
  [[ $(last_pos) == "$(printf '%05d,%05d,' "$outer_x" "$outer_y")"* ]] ||
    e2e_fail "$ending: LastPos $(last_pos), not at $outer_x,$outer_y"
  grep -q -i -e 'core dumped' -e 'QPainter' "$root/game.log" && e2e_fail "$ending: $(cat "$root/game.log")"
  echo "$ending: exit $rc, the result and the rectangle saved"
  x=$((x + 40))
done
# A logout while the warning of an import's save is open, the highscore file being a FIFO so
# that every write fails: the game ends within a few seconds with exit code 0, its shut-down
# shows no second box, and standard error says what could not be written.
display_pid=${e2e_xvfb_pid:-}
[[ $E2E_WM != sway ]] || display_pid=${e2e_sway_pid:-}
kill -0 "$display_pid" 2>/dev/null || e2e_start_display
rm -f "$root/work/highs.kla"
mkfifo "$root/work/highs.kla"
printf '%-30s%020d%03d\r\n' "Imported" 9000 3 >"$root/work/other.kla"
: >"$root/game.log"
e2e_start_game
e2e_key "$wid" F5
table=$(e2e_other_window "$game_pid" "$wid") || e2e_stop "TERM-warning: F5 shows no table"
e2e_key "$table" alt+i
files=$(e2e_other_window "$game_pid" "$wid" "$table") || e2e_stop "TERM-warning: no file dialog"
e2e_key "$files" ctrl+a
e2e_type "$files" "$root/work/other.kla"
e2e_key "$files" Return
box=$(e2e_other_window "$game_pid" "$wid" "$table" "$files") || e2e_stop "TERM-warning: no warning after the import"
# The first new window may be one the box has not yet titled, on a slow machine (sanitizers).
e2e_window_named '^Ein Fehler trat auf !$' 15 >/dev/null ||
  e2e_fail "TERM-warning: not the warning: $(e2e_title "$box")"
e2e_shot "warning-TERM"
signalled=$(date +%s%N)
kill -TERM "$game_pid"
e2e_wait_gone "$game_pid" 5 || {
  e2e_shot "still-running-TERM-warning"
  e2e_stop "TERM-warning: the game still runs 5 s after SIGTERM ($(tail -n 3 "$root/game.log"))"
}
ended_ms=$((($(date +%s%N) - signalled) / 1000000))
rc=0
wait "$game_pid" || rc=$?
e2e_forget "$game_pid"
[[ $rc == 0 ]] || e2e_fail "TERM-warning: exit code $rc, not 0 ($(tail -n 3 "$root/game.log"))"
grep -q 'Die Highscores konnten nicht geschrieben werden' "$root/game.log" ||
  e2e_fail "TERM-warning: standard error does not say what was not written: $(cat "$root/game.log")"
[[ -p $root/work/highs.kla ]] || e2e_fail "TERM-warning: the FIFO was replaced"
echo "TERM-warning: exit $rc ${ended_ms} ms after SIGTERM, the unwritten highscores said on standard error"

e2e_finish "session end"
