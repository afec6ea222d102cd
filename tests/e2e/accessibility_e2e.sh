#!/usr/bin/env bash
# The game as a screen reader reads it over AT-SPI, in German and in English: the score after
# New Game and after a landing, the pause text, the next piece in words, the board's cells and
# the flying bar's, menu items without their shortcut column, the game-over box as an alert,
# the name field's label and the highscore table's rows after a result; before the game, the
# About box's texts and the help's text.
# Usage: accessibility_e2e.sh KREISLA_BINARY HELP_DIRECTORY
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/player_lib.sh"
. "$(dirname "$0")/result_lib.sh"
reader_py=$(realpath "$(dirname "$0")/reader.py")
e2e_require dbus-daemon /usr/libexec/at-spi-bus-launcher /usr/bin/python3
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
p_begin "$@"
# Under sway as root the reader runs as the test's user, who may not reach the checkout (a clone
# in a 0700 temporary directory): it reads from a copy in the test's own folder, as the game does.
if [[ -n $e2e_uid ]]; then
  install -m 0644 "$reader_py" "$root/bin/reader.py"
  reader_py=$root/bin/reader.py
fi

# Programs that talk on the session bus run as the display's user (under sway as root, the
# test's user): a session bus accepts only its own user.
as_user() {
  if [[ -n $e2e_uid ]]; then
    setpriv --reuid="$e2e_uid" --regid="$e2e_gid" --clear-groups -- "$@"
  else
    "$@"
  fi
}
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/session-bus
  e2e_run dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >"$root/dbus.log" 2>&1 &
  e2e_track $!
  e2e_wait_for 10 test -S "$XDG_RUNTIME_DIR/session-bus" || e2e_stop "no session bus: $(tail -n 3 "$root/dbus.log")"
fi
e2e_run /usr/libexec/at-spi-bus-launcher --launch-immediately >"$root/atspi.log" 2>&1 &
e2e_track $!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

reader() { as_user /usr/bin/python3 "$reader_py" "$@" 2>>"$root/reader.log"; }
tree() { reader tree "$game_pid"; }
# The name of the object whose role and name match the extended patterns, waiting up to 5 s.
named() {
  local role=$1 pattern=$2 _ line
  for _ in $(seq 25); do
    line=$(tree | awk -F'\t' -v r="^($role)\$" -v p="$pattern" '$2 ~ r && $3 ~ p { print $3; exit }')
    [[ -n $line ]] && { echo "$line"; return 0; }
    sleep 0.2
  done
  return 1
}
bar_flies() { [[ $(reader rows "$game_pid" "$board") == *"$flying"* ]]; }
# The description of the object whose name is NAME or begins with "NAME: ".
described() { tree | awk -F'\t' -v n="$1" '$3 == n || index($3, n ": ") == 1 { print $4; exit }'; }

for lang in de en; do
  if [[ $lang == de ]]; then
    product="Kreisla '97" help_title="Kreisla '97 – Hilfe" help_words="ein Knobelspiel"
    score=Punkte: paused="PAUSE ..." board="Spielfeld 21 × 21" next="Nächster Stein" flying=", fliegt"
    mutant=", Mutant" empty=leer shapes="Kugel|Würfel|Pyramide" item="menu item	Neues Spiel		F2"
    over="Spiel - Ende" field="Du hast einen neuen HighScore" blocks="(rot|blau|grün|gelb|violett|türkis)(e|er) (Kugel|Würfel|Pyramide)"
  else
    product="Whirlytiles '97" help_title="Whirlytiles '97 – Help" help_words="a tile puzzle for one player"
    score=Score: paused="PAUSED ..." board="Board 21 × 21" next="Next piece" flying=", flying"
    mutant=", mutant" empty=empty shapes="ball|cube|pyramid" item="menu item	New Game		F2"
    over="End of Game" field="You reached a new HighScore" blocks="(red|blue|green|yellow|violet|cyan) (ball|cube|pyramid)"
  fi
  e2e_seed_table
  e2e_start_game
  named "frame|filler" "'97" >/dev/null || e2e_stop "$lang: the game is not in the accessible tree ($(tail -n 2 "$root/reader.log"))"
  named frame "'97" >/dev/null || e2e_fail "$lang: the game's window does not read as a frame"
  [[ $lang == de ]] || p_key F7
  # Before a game: the About box's texts and the help's text.
  p_key shift+F1
  about=$(p_new_window "$wid") || e2e_fail "$lang: no About box"
  named label "Version 1\.00" >/dev/null || e2e_fail "$lang: the About box has no label with its version"
  e2e_key "$about" Return
  p_window_gone "$about" || e2e_fail "$lang: the About box stayed open"
  p_key F1
  help=$(p_new_window "$wid") || e2e_fail "$lang: no help window"
  text=""
  for _ in $(seq 25); do
    text=$(reader text "$game_pid" "$help_title") && break
    sleep 0.2
  done
  [[ $text == *"$help_words"* ]] || e2e_fail "$lang: the help reads '${text:0:80}'"
  e2e_key "$help" Escape
  p_window_gone "$help" || e2e_fail "$lang: the help window stayed open"
  [[ $(tree) == *"$item"* ]] || e2e_fail "$lang: no menu item reads '$item': $(tree | grep 'menu item' | head -n 3 | tr '\n' ' ')"

  p_key F2
  got=$(named label "^$score") || e2e_fail "$lang: no score label"
  [[ $got == "$score 0" ]] || e2e_fail "$lang: the score after New Game reads '$got'"
  bonus=$(named label '^Bonus: [0-9]+$') || e2e_fail "$lang: no bonus label"
  e2e_wait_for 5 bar_flies || e2e_fail "$lang: no cell of the board reads as flying"
  p_key F3
  named label "^${paused//./\\.}\$" >/dev/null || e2e_fail "$lang: the pause text does not read '$paused'"
  description=$(described "$next")
  [[ $description =~ ^$blocks,\ $blocks,\ $blocks\;\ [a-z\ ]+$ ]] ||
    e2e_fail "$lang: the next piece is described as '$description'"
  [[ $(tree) == *"	$next: $description	"* ]] || e2e_fail "$lang: the next piece's name does not say its blocks"

  # Paused, the board holds still: the flying bar is three cells of one line, a mutant is
  # somewhere and the corners are empty.
  rows=$(reader rows "$game_pid" "$board") || e2e_fail "$lang: no table '$board'"
  bar=$(grep -oE "[^|]*$flying" <<<"$rows" | sed 's/^ *//' || true)
  [[ $(grep -cE "^$blocks$flying$" <<<"$bar") == 3 ]] || e2e_fail "$lang: the flying bar reads '$bar'"
  grep -qE "($shapes)$mutant" <<<"$rows" || e2e_fail "$lang: no cell reads as a mutant"
  # One cell by its row and column, as a reader's table commands reach it: the first flying
  # one, on the centre row or column the bar flies along.
  read -r r c < <(awk -F' [|] ' -v f="$flying" '{ for (i = 1; i <= NF; i++) if (index($i, f)) { print NR - 1, i - 1; exit } }' <<<"$rows") || true
  cell=$(reader cell "$game_pid" "$board" "${r:-0}" "${c:-0}") || true
  [[ $cell =~ ^$blocks$flying$ && ($r == 10 || $c == 10) ]] || e2e_fail "$lang: cell (${r:-?}, ${c:-?}) reads '$cell'"
  grep -qE "(^|[|] )$empty( [|]|$)" <<<"$rows" || e2e_fail "$lang: no cell reads '$empty'"

  # A drop lands the bar: the reader is told of the new bonus and reads the score, both
  # without being flooded.
  reader events "$game_pid" 2.5 >"$root/events-$lang" &
  events=$!
  sleep 0.5   # the listener registers
  p_key F3 space
  wait "$events" || true
  grep -qP "accessible-name\tlabel\tBonus: " "$root/events-$lang" || e2e_fail "$lang: no change of the bonus was announced"
  bonus_events=$(grep -c "Bonus: " "$root/events-$lang" || true)
  ((bonus_events <= 8)) || e2e_fail "$lang: $bonus_events bonus changes announced in 2 s"
  got=$(named label "^$score") || true
  [[ $got =~ ^$score\ [0-9]+$ ]] || e2e_fail "$lang: the score after a landing reads '$got'"
  [[ $(named label '^Bonus: ') != "$bonus" ]] || e2e_fail "$lang: the bonus still reads '$bonus' after a landing"

  # The game ends: the box is an alert with its text, the name field is labelled, the table
  # reads the result in its first row.
  p_key F4
  box=$(p_new_window "$wid") || e2e_stop "$lang: no game-over box"
  # The alert: the box's caption, and its text in a label inside it.
  alert=$(tree | awk -F'\t' '$2 == "alert" { depth = $1; print; next } depth != "" && $1 > depth { print } depth != "" && $1 <= depth { depth = "" }')
  [[ $alert == *"label	$over"* ]] || e2e_fail "$lang: no alert reads '$over': $alert"
  e2e_key "$box" Return
  dialog=$(p_new_window "$wid" "$box") || e2e_stop "$lang: no name dialog"
  named text "^$field" >/dev/null || e2e_fail "$lang: the name field is not labelled '$field…'"
  e2e_type "$dialog" "Reader $lang"
  e2e_key "$dialog" Return
  table=$(p_new_window "$wid" "$box" "$dialog") || e2e_stop "$lang: no highscore table"
  first=$(reader rows "$game_pid" "$product" | head -n 1 || true)
  [[ $first =~ ^1\ \|\ Reader\ $lang\ \|\ [0-9]+\ \|\ [0-9]+$ ]] || e2e_fail "$lang: the table's first row reads '$first'"
  e2e_shot "table-$lang"
  e2e_key "$table" Return
  p_key alt+F4
  p_expect_exit "Alt+F4 ($lang)"
done
e2e_finish accessibility_e2e
