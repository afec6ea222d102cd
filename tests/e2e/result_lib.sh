# Entering a result the way a player does, for the end-to-end scripts that check what becomes of
# it. Sourcing it sources lib.sh as well; $game names the game's binary.
# SPDX-License-Identifier: GPL-3.0-or-later
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# A highscore table whose every row lies below any result: a game ended at once, with 0 points,
# enters it. Written to the data directory ($root/work).
e2e_seed_table() {
  local i
  for i in $(seq 0 9); do printf '%-30s%020d%03d\r\n' "Seed $i" -1 0; done >"$root/work/highs.kla"
}

# In the game PID with main window WID: a new game, ended at once (End Game), its box answered
# and NAME typed into the highscore dialog, not yet confirmed. Prints the box's window and the
# dialog's, in that order.
e2e_type_result_name() {
  local pid=$1 main=$2 name=$3 box dialog
  e2e_key "$main" F2
  e2e_key "$main" F4
  box=$(e2e_other_window "$pid" "$main") || e2e_stop "$name: no game-over box"
  e2e_key "$box" Return
  dialog=$(e2e_other_window "$pid" "$main" "$box") || e2e_stop "$name: no highscore name dialog"
  e2e_type "$dialog" "$name"
  echo "$box $dialog"
}

# The same, the name confirmed and the table shown (screenshot SHOT). The table is left open
# when KEEP is "open", closed otherwise.
e2e_enter_result() {
  local pid=$1 main=$2 name=$3 shot=$4 keep=${5:-closed} windows box dialog table
  windows=$(e2e_type_result_name "$pid" "$main" "$name")
  read -r box dialog <<<"$windows"
  e2e_key "$dialog" Return
  table=$(e2e_other_window "$pid" "$main" "$box" "$dialog") || e2e_stop "$name: no highscore table"
  e2e_shot "$shot"
  if [[ $keep != open ]]; then
    e2e_key "$table" Return
    for _ in $(seq 50); do
      [[ -z $(e2e_other_window_now "$pid" "$main") ]] && return 0
      sleep 0.1
    done
    e2e_stop "$name: the highscore table did not close"
  fi
}

# Whether the highscore file holds NAME at the start of a line.
e2e_table_has() { grep -q -a "^$1 " "$root/work/highs.kla"; }

# The highscore file is ten lines of 53 characters and CR LF, in descending score.
e2e_table_whole() {
  local file=$root/work/highs.kla
  [[ $(stat -c %s "$file") == 550 ]] || return 1
  LC_ALL=C awk 'length($0) != 54 || substr($0, 54) != "\r" { bad = 1 }
    { score = substr($0, 31, 20) + 0; if (NR > 1 && score > last) bad = 1; last = score }
    END { exit bad || NR != 10 }' "$file"
}
