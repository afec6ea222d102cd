#!/usr/bin/env bash
# Two copies of the game change their settings at once on a slow disk (every fsync takes 2.5 s,
# so each write holds the store's lock for about 5 s): one presses F7 while the other confirms a
# new speed in the Difficulty dialog. Both changes reach the store, no box appears, and neither
# window stands still for the other copy's write (the seconds each waited are printed).
# Usage: settings_slow_disk_e2e.sh KREISLA_BINARY SLOW_FSYNC_LIBRARY   (E2E_FSYNC_MS: another fsync time)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
game=$(realpath "$1")
slow_fsync=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_display

# A store as an earlier start left it, so that neither start writes its defaults on the slow disk.
mkdir -p "$(dirname "$e2e_reg")"
printf '%s\n' '; Registry store: current user.' '[Software\Brimtide\Kreisla97]' \
  "\"DataPath\"=\"$root/work\"" '"Language"="Deutsch"' '"Options"="00001,00003,00021,00001,00005"' \
  '"LastPos"="00010,00010,00400,00476"' >"$e2e_reg"
printf '%s\n' '; Registry store: local machine.' '[Software\Brimtide\Kreisla97\V1.00]' \
  >"$(dirname "$e2e_reg")/local_machine.txt"

now() { date +%s.%N; }
stored() { sed -n "s/^\"$1\"=\"\(.*\)\"\$/\1/p" "$e2e_reg"; }

LD_PRELOAD=$slow_fsync KREISLA_TEST_FSYNC_MS=${E2E_FSYNC_MS:-2500} e2e_start_game
pid_f7=$game_pid wid_f7=$wid
LD_PRELOAD=$slow_fsync KREISLA_TEST_FSYNC_MS=${E2E_FSYNC_MS:-2500} e2e_start_game
pid_speed=$game_pid wid_speed=$wid

e2e_key "$wid_speed" F6
dialog=$(e2e_other_window "$pid_speed" "$wid_speed") || e2e_stop "F6: no Difficulty dialog"
e2e_key "$dialog" alt+g End

# F7 in one copy; its write holds the store's lock for seconds. Meanwhile OK in the other.
f7_at=$(now)
e2e_key "$wid_f7" F7
english() { [[ $(e2e_title "$wid_f7") == *"Whirlytiles '97"* ]]; }
sleep 0.5
ok_at=$(now)
e2e_key "$dialog" Return
dialog_gone() { ! e2e_windows_of "$pid_speed" | grep -qx "$dialog"; }
e2e_wait_for 30 dialog_gone || e2e_fail "the Difficulty dialog stays open after OK"
ok_took=$(echo "$(now) - $ok_at" | bc)
e2e_wait_for 30 english || e2e_fail "F7: the title did not turn English"
f7_took=$(echo "$(now) - $f7_at" | bc)
echo "F7 took $f7_took s to show (its own write), OK took $ok_took s while the other copy wrote"
# The copy's own write takes two fsyncs; waiting for the other's would add seconds more.
(($(echo "$ok_took < 2" | bc))) || e2e_fail "OK stood still $ok_took s for the other copy's write"
e2e_shot after-both-changes

for pair in "$pid_f7 $wid_f7" "$pid_speed $wid_speed"; do
  read -r pid w <<<"$pair"
  e2e_key "$w" alt+F4
  # A box (a change still unwritten) would keep it open.
  e2e_wait_gone "$pid" 40 || e2e_stop "a copy did not end on Alt+F4"
  rc=0
  wait "$pid" || rc=$?
  e2e_forget "$pid"
  [[ $rc == 0 ]] || e2e_fail "a copy ended with exit code $rc"
done
[[ $(stored Language) == English ]] || e2e_fail "the language change is lost: $(stored Language)"
[[ $(stored Options) == 00003,* ]] || e2e_fail "the speed change is lost: $(stored Options)"
e2e_finish "settings_slow_disk_e2e"
