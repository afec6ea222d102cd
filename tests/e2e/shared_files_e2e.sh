#!/usr/bin/env bash
# The highscore and export files that the players of a machine share: root's, mode 0666, in a
# folder the player may not write (0755) and in a world-writable one without the sticky bit
# (0777). A player (another user) plays, enters and exports a result: no warning, the name is in
# both files, which stay root's with mode 0666, and nothing new lies beside them.
# Usage: shared_files_e2e.sh KREISLA_BINARY
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
game=$(realpath "$1")
. "$(dirname "$0")/result_lib.sh"
[[ $(id -u) == 0 ]] || { echo "SKIP: a second user needs root"; exit 77; }
e2e_init
e2e_start_display

# The game runs as the test's user under every backend (lib.sh does so for sway already), from a
# copy the user can reach; the shared folder lies outside $root, which that user is given.
if [[ -z $e2e_uid ]]; then
  e2e_require setpriv useradd
  id -u "$e2e_sway_user" >/dev/null 2>&1 ||
    useradd -M -r -d /nonexistent -s /usr/sbin/nologin "$e2e_sway_user" 2>/dev/null ||
    id -u "$e2e_sway_user" >/dev/null 2>&1 ||
    { echo "SKIP: no user $e2e_sway_user"; exit 77; }
  e2e_uid=$(id -u "$e2e_sway_user") e2e_gid=$(id -g "$e2e_sway_user")
  mkdir -p "$root/bin"
  cp "$game" "$root/bin/"
  game=$root/bin/$(basename "$game")
fi
shared=$root-shared
trap 'rc=$?; rm -rf "$shared"; (exit $rc); e2e_cleanup' EXIT

for folder in 0755 0777; do
  rm -rf "$shared"
  mkdir -m "$folder" "$shared"
  chmod "$folder" "$shared"   # past the umask
  for i in $(seq 0 9); do printf '%-30s%020d%03d\r\n' "Owner $i" -1 0; done >"$shared/highs.kla"
  printf 'an earlier export' >"$shared/highs.exp"
  chmod 0666 "$shared/highs.kla" "$shared/highs.exp"
  name="Player in $folder"
  : >"$root/game.log"
  cd "$shared"   # the data directory: the game's working directory
  e2e_start_game
  cd "$root/work"
  windows=$(e2e_type_result_name "$game_pid" "$wid" "$name")
  read -r box dialog <<<"$windows"
  e2e_key "$dialog" alt+e   # Export: writes highs.exp and enters the name
  next=$(e2e_other_window "$game_pid" "$wid" "$box" "$dialog") || e2e_stop "$folder: nothing after Export"
  e2e_shot "after-export-$folder"
  [[ $(e2e_title "$next") == *"'97"* ]] || e2e_fail "$folder: a box after Export: $(e2e_title "$next")"
  e2e_key "$next" Return
  e2e_wait_for 5 eval '[[ -z $(e2e_other_window_now "$game_pid" "$wid") ]]' ||
    { e2e_shot "left-open-$folder"; e2e_fail "$folder: a window stays open after the table (a warning?)"; }
  e2e_key "$wid" alt+F4
  e2e_wait_gone "$game_pid" 10 || e2e_stop "$folder: the game did not end on Alt+F4"
  rc=0
  wait "$game_pid" || rc=$?
  e2e_forget "$game_pid"
  [[ $rc == 0 ]] || e2e_fail "$folder: exit code $rc"

  grep -q -a "^$name " "$shared/highs.kla" || e2e_fail "$folder: \"$name\" is not in highs.kla: $(cat "$shared/highs.kla")"
  [[ $(grep -c -a '^Owner ' "$shared/highs.kla") == 9 ]] || e2e_fail "$folder: the owner's rows are not kept"
  # The name coded character by character: "P" is 080, "l" 109.
  [[ $(head -c 6 "$shared/highs.exp") == 080109 ]] || e2e_fail "$folder: highs.exp is $(head -c 20 "$shared/highs.exp" | cat -v)"
  for file in highs.kla highs.exp; do
    [[ $(stat -c '%U %a' "$shared/$file") == "root 666" ]] ||
      e2e_fail "$folder: $file is now $(stat -c '%U %a' "$shared/$file"), not root 666"
  done
  [[ $(ls -A "$shared" | tr '\n' ' ') == "highs.exp highs.kla " ]] || e2e_fail "$folder: beside the files: $(ls -A "$shared")"
  grep -q -i -e 'core dumped' -e 'QPainter' "$root/game.log" && e2e_fail "$folder: $(cat "$root/game.log")"
  echo "$folder: the result in both files, still root's with mode 0666"
done
e2e_finish "shared files"
