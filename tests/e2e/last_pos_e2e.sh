#!/usr/bin/env bash
# Three starts and exits of the game without touching its window: its outer rectangle is
# 10, 10, 400, 476 each time and so is "LastPos" at every exit. Under openbox once more with a
# frame that is only a title bar.
# Usage: last_pos_e2e.sh KREISLA_BINARY
set -euo pipefail
game=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
e2e_init
e2e_require xwininfo xprop
e2e_start_display
fail() { e2e_fail "$*"; }

last_pos() { sed -n 's/^"LastPos"="\(.*\)"$/\1/p' "$e2e_reg"; }

# Three starts and exits; the first of a fresh home must open at the default rectangle.
three_starts() {
  local round=$1 start outer pos
  for start in 1 2 3; do
    "$game" >"$root/game-$round$start.log" 2>&1 &
    game_pid=$!
    e2e_track "$game_pid"
    wid=$(e2e_window_of "$game_pid") || fail "no game window at start $start ($round)"
    sleep 1.5                   # the window manager frames it, the game fits its size
    outer=$(e2e_outer_geometry "$wid")
    e2e_shot "$round-start$start"
    [[ $outer == "10 10 390 466" ]] || fail "outer rectangle $outer at start $start ($round), not 10 10 390 466"
    e2e_key "$wid" alt+F4
    e2e_wait_gone "$game_pid" 30 || fail "the game did not end at start $start ($round)"
    wait "$game_pid" || fail "exit code $? at start $start ($round)"
    e2e_forget "$game_pid"
    pos=$(last_pos)
    echo "$round, start $start: outer $outer, LastPos $pos"
    [[ $pos == "00010,00010,00400,00476" ]] || fail "exit $start ($round) stored $pos"
  done
}

three_starts default
if [[ $E2E_WM == openbox ]]; then
  # A theme whose frame is a title bar alone: no border at the sides, no handle at the bottom.
  mkdir -p "$HOME/.themes/TitleOnly/openbox-3"
  printf '%s\n' 'border.width: 0' 'window.handle.width: 0' 'window.client.padding.width: 0' \
    'window.client.padding.height: 0' 'padding.width: 1' >"$HOME/.themes/TitleOnly/openbox-3/themerc"
  cat >"$root/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><theme><name>TitleOnly</name></theme></openbox_config>
XML
  openbox --replace --config-file "$root/rc.xml" --sm-disable >"$root/wm-title-only.log" 2>&1 &
  e2e_track $!
  sleep 1
  rm -f "$e2e_reg"
  three_starts title-only
fi
echo "LastPos end to end ($E2E_WM): ok"
