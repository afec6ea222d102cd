#!/usr/bin/env bash
# The packaged copy when its data folder is not one it may use: the data home a regular file, and
# a shared (1777) data home in which another user planted "kreisla" as a link to a 0777 folder of
# theirs. Each time the copy reads no table there (the title shows the placeholders' next
# highscore), writes nothing into its start folder nor into the other user's folder, stores no
# "DataPath" and no installation marker, and at its end warns that the highscores could not be
# written. Then its settings through a setup copy's life: its first start takes over the setup
# copy's settings, and the setup's removal of that copy (which deletes the setup's settings key)
# leaves the packaged copy's language and speed. The built game is made the packaged copy by putting it at the packaged path inside a
# mount namespace of the script's own, so nothing of the machine changes.
# Usage: packaged_home_e2e.sh KREISLA_BINARY PACKAGED_PATH SETUP_DIST_DIR   (root only: a folder of
# another user)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
game=$(realpath "$1")
packaged=$2
dist=$(realpath "$3")
if [[ -z ${KREISLA_E2E_NAMESPACE:-} ]]; then
  [[ $(id -u) == 0 ]] || { echo "SKIP: only root can make another user's folder"; exit 77; }
  command -v unshare >/dev/null || { echo "SKIP: unshare is missing"; exit 77; }
  [[ -d $(dirname "$packaged") ]] || { echo "SKIP: $(dirname "$packaged") is not there to mount over"; exit 77; }
  KREISLA_E2E_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
mount -t tmpfs -o mode=0755 kreisla-e2e "$(dirname "$packaged")"
cp "$game" "$packaged"
game=$packaged
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/setup_lib.sh"
[[ $E2E_WM != sway ]] || { echo "SKIP: the files are the same under every display"; exit 77; }
e2e_init
e2e_start_display
cd "$root/work"
other=nobody

# Their table: a player who read it would see 4242 as the next highscore.
theirs=$root/theirs
mkdir -m 0777 "$theirs"
for i in $(seq 0 9); do printf '%-30s%020d%03d\r\n' "Fremd $i" 4242 1; done >"$theirs/highs.kla"
chown -R "$other" "$theirs"
cp "$theirs/highs.kla" "$root/theirs.before"

mkdir -m 1777 "$root/shared"
ln -s "$theirs" "$root/shared/kreisla"
chown -h "$other" "$root/shared/kreisla"
printf 'not a folder' >"$root/datafile"

for case in "datafile:the data home a regular file" "shared:another user's link in a shared data home"; do
  data_home=$root/${case%%:*} what=${case#*:}
  export XDG_DATA_HOME=$data_home
  e2e_start_game
  e2e_key "$wid" F2
  titled() { [[ $(e2e_title "$wid") == *Highscore* ]]; }
  e2e_wait_for 5 titled || true
  title=$(e2e_title "$wid")
  [[ $title == *"Highscore: 10)"* ]] || e2e_fail "$what: the title is '$title', not the placeholders' next highscore"
  e2e_key "$wid" alt+F4
  box=$(e2e_other_window "$game_pid" "$wid") || e2e_fail "$what: no warning at the end"
  if [[ -n $box ]]; then
    e2e_shot "warning-${case%%:*}"
    e2e_key "$box" Return
  fi
  e2e_wait_gone "$game_pid" 10 || e2e_stop "$what: the game did not end"
  e2e_forget "$game_pid"
  [[ -z $(ls -A "$root/work") ]] || e2e_fail "$what: the start folder holds $(ls -A "$root/work")"
  cmp -s "$theirs/highs.kla" "$root/theirs.before" || e2e_fail "$what: the other user's table changed"
  [[ $(ls -A "$theirs") == highs.kla ]] || e2e_fail "$what: the other user's folder holds $(ls -A "$theirs")"
  ! grep -rqs DataPath "$XDG_CONFIG_HOME" || e2e_fail "$what: a DataPath was stored"
  ! grep -rqs 'V1.00' "$XDG_CONFIG_HOME" || e2e_fail "$what: an installation marker was stored"
  grep -qs '"Language"' "$XDG_CONFIG_HOME/kreisla/current_user.txt" || e2e_fail "$what: no settings in the copy's own store"
done

echo "== the packaged copy's settings through a setup copy's installation and removal"
export XDG_DATA_HOME=$HOME/.local/share
rm -rf "$XDG_CONFIG_HOME/kreisla"
export QT_QPA_PLATFORM=xcb
packaged_store=$XDG_CONFIG_HOME/kreisla/current_user.txt
in_store() { sed -n "s/^\"$2\"=\"\(.*\)\"\$/\1/p" "$1"; }
setup_run() {  # directory program
  (cd "$1" && exec "$2") &
  setup_pid=$!
  e2e_track "$setup_pid"
}
setup_done() {
  local rc=0
  wait "$setup_pid" || rc=$?
  e2e_forget "$setup_pid"
  [[ $rc == 0 ]] || e2e_stop "the setup ended with $rc"
}
play_packaged() {  # what the title must show
  e2e_start_game
  titled() { [[ $(e2e_title "$wid") == *"$1"* ]]; }
  e2e_wait_for 5 titled "$1" || e2e_fail "the packaged copy's title is '$(e2e_title "$wid")', not $1"
}
end_packaged() {
  e2e_key "$wid" alt+F4
  e2e_wait_gone "$game_pid" 20 || e2e_stop "the packaged copy did not end"
  e2e_forget "$game_pid"
}

target=$HOME/Spiele/Kreisla
setup_run "$HOME" "$dist/Setup.exe"
window "^Setup Whirlytiles '97 / Kreisla '97\$"
keys Return                                   # Deutsch
window "^Setup f.*r Kreisla '97\$"
keys ctrl+a
xdotool type --delay 40 "$target"
keys Return
window "^Verzeichnis existiert nicht !\$"
keys Return
window "^Programm-Symbole erzeugen \.\.\.\$"
keys Return
window "^Kreisla '97\$"
keys Return
setup_done
# The setup copy's player chose speed 2.
sed -i 's/^"Options"=.*/"Options"="00002,00003,00021,00001,00005"/' "$e2e_reg"

play_packaged "Kreisla '97"
e2e_key "$wid" F7
play_english() { [[ $(e2e_title "$wid") == *"Whirlytiles '97"* ]]; }
e2e_wait_for 5 play_english || e2e_fail "F7: the title did not turn English"
end_packaged
[[ $(in_store "$packaged_store" Options) == 00002,* ]] ||
  e2e_fail "the setup copy's speed was not taken over: $(in_store "$packaged_store" Options)"
[[ $(in_store "$packaged_store" Language) == English ]] || e2e_fail "F7 did not reach the packaged copy's store"
[[ $(in_store "$e2e_reg" Language) == Deutsch ]] || e2e_fail "the packaged copy wrote the setup's key"

setup_run "$target" ./Setup.exe
window "^Kreisla '97\$"
keys alt+e                                    # Entfernen
window "^ACHTUNG - Deinstallation !!!\$"
keys Return                                   # Yes
window "^Kreisla '97 Deinstallation\$"
e2e_shot setup-removed
keys Return
setup_done
! grep -qF '[Software\Brimtide\Kreisla97]' "$e2e_reg" || e2e_fail "the removal left the setup's key"

play_packaged "Whirlytiles '97"
e2e_shot packaged-after-removal
end_packaged
[[ $(in_store "$packaged_store" Options) == 00002,* ]] ||
  e2e_fail "the removal took the packaged copy's speed: $(in_store "$packaged_store" Options)"
e2e_finish "packaged_home_e2e"
