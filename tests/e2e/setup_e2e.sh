#!/usr/bin/env bash
# The setup program end to end, in a real X server with real keys, once in each language.
# German: install (started from the home, into a directory whose parent is missing) with both
# help files and all three launchers with the game's icon, start the game from its start-menu
# entry, update (once from the distribution, once from the installed copy alone, which must
# fail and keep the game), remove (a user's file beside the readme stays), install again into
# the same directory and remove again. English: install with its own help only and the
# start-menu launcher, a failed update, remove. Checks the files, the registry files, the
# launchers, the icons and the trash; a screenshot of every dialog goes to E2E_SHOTS.
#
#   setup_e2e.sh DIST_DIR SETUP_EXEC_ARGS
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
dist=$(realpath "$1")
exec_args=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/setup_lib.sh"
[[ -x $dist/Setup.exe ]] || { echo "FAIL: $dist/Setup.exe is missing: build the dist target first"; exit 1; }
e2e_init
e2e_start_display
export QT_QPA_PLATFORM=xcb

check() { "$@" || e2e_fail "check failed: $*"; }
shot() { e2e_shot "$1"; }

# The distribution as a player unpacks it.
cp -a "$dist" "$root/dist"
game_built=1
if [[ ! -e $root/dist/d1 ]]; then
    game_built=0
    echo "NOTE: the game is not built yet: a stand-in is shipped as d1, and starting the game is skipped"
    printf '#!/bin/sh\nexit 0\n' > "$root/dist/d1"
    chmod 755 "$root/dist/d1"
fi
for help in d2 d3; do
    if [[ ! -e $root/dist/$help ]]; then
        echo "NOTE: help file $help is not in the distribution yet: a stand-in is shipped"
        echo "help" > "$root/dist/$help"
    fi
done
# As a packager that de-duplicates files leaves it: the readme a link into a store of files.
mkdir -p "$root/store"
mv "$root/dist/README.TXT" "$root/store/README.TXT"
ln -s "$root/store/README.TXT" "$root/dist/README.TXT"
icon_sizes=()
for icon in "$root"/dist/icon*.png; do
    [[ -e $icon ]] || continue
    size=${icon##*/icon}
    icon_sizes+=("${size%.png}")
done
[[ ${#icon_sizes[@]} -gt 0 ]] || e2e_stop "the distribution carries no icon of the game"
icon_file() { echo "$XDG_DATA_HOME/icons/hicolor/$1x$1/apps/brimtide-kreisla97.png"; }

# Ten lines of 53 characters with CR LF, as the game writes its highscores.
games_highscores() {
    local i
    for i in $(seq 10); do printf '%-30s  %9d%12d\r\n' "Alice" $((1000 - i)) 1; done
}

setup_pid=
start_setup() {  # directory program
    (cd "$1" && exec "$2") &
    setup_pid=$!
    e2e_track "$setup_pid"
}
# Waits for the setup in this shell (a command substitution could not wait for it) and leaves
# its exit code in rc.
setup_exit() {
    rc=0
    wait "$setup_pid" || rc=$?
    e2e_forget "$setup_pid"
    setup_pid=
}

registry_user=$e2e_reg
registry_machine=$XDG_CONFIG_HOME/Brimtide/registry/local_machine.txt
validate() {
    command -v desktop-file-validate >/dev/null || return 0
    local out
    out=$(desktop-file-validate "$1" 2>&1) || e2e_fail "$1 does not validate: $out"
    [[ -z $out ]] || e2e_fail "$1: $out"
}

removal() {  # directory choice-caption remove-key question-caption farewell-caption shot-prefix
    start_setup "$1" ./Setup.exe
    window "$2"
    keys "$3"
    shift
    window "$3"
    shot "$5-remove-question"
    keys Return                                   # Yes
    window "$4"
    shot "$5-removed"
    keys Return
    setup_exit
    [[ $rc == 0 ]] || e2e_stop "removal ended with $rc"
}

echo "== German installation started from the home, parent directory missing, both help files, all launchers"
target="$HOME/Meine Spiele 100%/Kreisla"
launchers=("$HOME/Desktop/Kreisla.desktop" "$XDG_DATA_HOME/applications/Kreisla.desktop" "$XDG_CONFIG_HOME/autostart/Kreisla.desktop")
start_setup "$HOME" "$root/dist/Setup.exe"
window "^Setup Whirlytiles '97 / Kreisla '97\$"
shot de-01-language
keys Return                                   # "Deutsch" is preselected
window "^Setup f.*r Kreisla '97\$"
shot de-02-path-proposed
keys ctrl+a
xdotool type --delay 40 "$target"
shot de-03-path-typed
keys Return
window "^Verzeichnis existiert nicht !\$"
shot de-04-path-question
keys Return                                   # Yes
window "^Programm-Symbole erzeugen \.\.\.\$"
keys alt+d alt+a alt+s
shot de-05-shortcuts
keys Return
window "^Kreisla '97\$"
shot de-06-installed
keys Return
setup_exit
[[ $rc == 0 ]] || e2e_stop "installation ended with $rc"

for f in Kreisla.exe Kreisla.hlp Whirlytiles.hlp Setup.exe Readme.txt; do
    check test -f "$target/$f"
done
check cmp -s "$root/dist/d1" "$target/Kreisla.exe"
check test -x "$target/Kreisla.exe"
check test -x "$target/Setup.exe"
[[ -f $target/Readme.txt && ! -L $target/Readme.txt ]] || e2e_fail "the readme was not copied from its link"
for size in "${icon_sizes[@]}"; do
    check cmp -s "$root/dist/icon$size.png" "$(icon_file "$size")"
done
check grep -qxF '[Software\Brimtide\Kreisla97]' "$registry_user"
check grep -qxF "\"DataPath\"=\"$target\"" "$registry_user"
check grep -qxF '"Language"="Deutsch"' "$registry_user"
check grep -qxF '"Options"="00001,00003,00021,00001,00005"' "$registry_user"
check grep -qxF '"LastPos"="00010,00010,00400,00476"' "$registry_user"
check grep -qxF '[Software\Brimtide\Kreisla97\V1.00]' "$registry_machine"
for l in "${launchers[@]}"; do
    check test -f "$l"
    validate "$l"
    check grep -qxF 'StartupWMClass=Kreisla' "$l"
    check grep -qxF 'Icon=brimtide-kreisla97' "$l"
done
check test -x "${launchers[0]}"

echo "== the game, started from its start-menu entry"
readarray -d '' entry < <("$exec_args" "${launchers[1]}")
[[ ${entry[0]} == "$target" ]] || e2e_fail "Path is '${entry[0]}', not the installation"
[[ ${entry[-1]} == "$target/Kreisla.exe" ]] || e2e_fail "Exec runs '${entry[*]:1}'"
if [[ $game_built == 1 ]]; then
    (cd "${entry[0]}" && exec "${entry[@]:1}") &
    game_pid=$!
    e2e_track "$game_pid"
    e2e_window_of "$game_pid" >/dev/null || e2e_stop "the game showed no window"
    sleep 1
    shot de-07-game
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    e2e_forget "$game_pid"
else
    echo "SKIPPED: starting the game (its program is not built yet)"
fi

echo "== German update from the distribution, with the installed setup"
sed -i 's/^"Options"=.*/"Options"="00002,00010,00031,00003,00008"/' "$registry_user"
start_setup "$root/dist" "$target/Setup.exe"
window "^Kreisla '97\$"
shot de-08-choice
keys Return                                   # "Aktualisieren"
window "^Kreisla '97\$"
shot de-09-updated
keys Return
setup_exit
[[ $rc == 0 ]] || e2e_stop "update ended with $rc"
check grep -qxF '"Options"="00002,00010,00031,00003,00008"' "$registry_user"
check grep -qxF "\"DataPath\"=\"$target\"" "$registry_user"
check test -f "$target/Whirlytiles.hlp"
check cmp -s "$root/dist/d1" "$target/Kreisla.exe"
check test -x "$target/Kreisla.exe"

echo "== German update started in the installation, without the distribution files"
before=$(cd "$target" && ls -A | sort | xargs -d '\n' md5sum)
start_setup "$target" ./Setup.exe
window "^Kreisla '97\$"
keys Return
window "^Abbruch der Installation\$"
shot de-10-update-failed
keys Return
setup_exit
[[ $rc == 255 ]] || e2e_stop "a failed update ended with $rc, not -1"
after=$(cd "$target" && ls -A | sort | xargs -d '\n' md5sum)
[[ $before == "$after" ]] || e2e_fail "a failed update changed the installation: $after"

echo "== German removal, with a user's file beside the readme"
echo "the user's own" > "$target/README.TXT"
removal "$target" "^Kreisla '97\$" alt+e "^ACHTUNG - Deinstallation !!!\$" "^Kreisla '97 Deinstallation\$" de-11
left=$(ls -A "$target" | tr '\n' ' ')
[[ $left == "README.TXT Setup.exe " ]] || e2e_fail "left in the installation: $left"
check grep -qxF "the user's own" "$target/README.TXT"
for l in "${launchers[@]}"; do
    [[ ! -e $l ]] || e2e_fail "$l is still there"
done
for size in "${icon_sizes[@]}"; do
    [[ ! -e $(icon_file "$size") ]] || e2e_fail "the ${size}px icon is still there"
done
trashed=$(find "$XDG_DATA_HOME/Trash/files" -name 'Kreisla.desktop*' | wc -l)
[[ $trashed == 3 ]] || e2e_fail "$trashed launchers in the trash, not 3"
check test -f "$XDG_DATA_HOME/Trash/info/Kreisla.desktop.trashinfo"
if grep -q 'Kreisla97' "$registry_user" "$registry_machine"; then
    e2e_fail "the game's registry keys are still there"
fi
check grep -qxF '[Software\Brimtide]' "$registry_machine"

echo "== German installation again into the same directory, over what the removal left"
rm "$target/README.TXT"
games_highscores > "$target/highs.kla"           # the game, still running at the removal, ends
start_setup "$root/dist" ./Setup.exe
window "^Setup Whirlytiles '97 / Kreisla '97\$"
keys Return
window "^Setup f.*r Kreisla '97\$"
keys ctrl+a
xdotool type --delay 40 "$target"
keys Return
window "^(Programm-Symbole erzeugen \.\.\.|Fehler: .*)\$"
shot de-12-reinstalled
if [[ $(xdotool getwindowname "$last_window") == Fehler* ]]; then
    keys Return
    setup_exit
    e2e_stop "the installation over what a removal left was refused"
fi
keys Return
window "^Kreisla '97\$"
keys Return
setup_exit
[[ $rc == 0 ]] || e2e_stop "the installation over what a removal left ended with $rc"
check test -f "$target/Kreisla.exe"
[[ $(games_highscores) == "$(cat "$target/highs.kla")" ]] || e2e_fail "the player's results were not kept"
removal "$target" "^Kreisla '97\$" alt+e "^ACHTUNG - Deinstallation !!!\$" "^Kreisla '97 Deinstallation\$" de-13
left=$(ls -A "$target")
[[ $left == "Setup.exe" ]] || e2e_fail "left after the second removal: $left"

echo "== English installation into the proposed directory, its own help only, the start menu"
target="$HOME/Whirlytiles"
start_setup "$root/dist" ./Setup.exe
window "^Setup Whirlytiles '97 / Kreisla '97\$"
choose_english
shot en-01-language
keys Return
window "^Setup for Whirlytiles '97\$"
keys alt+e                                    # "install english version only"
shot en-02-path-proposed
keys Return
window "^Path does not exist !\$"
shot en-04-path-question
keys Return                                   # Yes
window "^Dialog\$"
keys alt+s
shot en-05-shortcuts
keys Return
window "^Whirlytiles '97\$"
shot en-06-installed
keys Return
setup_exit
[[ $rc == 0 ]] || e2e_stop "English installation ended with $rc"
names=$(ls -A "$target" | tr '\n' ' ')
[[ $names == "Readme.txt Setup.exe Whirlytiles.exe Whirlytiles.hlp " ]] || e2e_fail "English installation holds: $names"
check grep -qxF '"Language"="English"' "$registry_user"
launcher=$XDG_DATA_HOME/applications/Whirlytiles.desktop
validate "$launcher"
check grep -qxF 'StartupWMClass=Whirlytiles' "$launcher"
[[ ! -e $HOME/Desktop/Whirlytiles.desktop ]] || e2e_fail "a desktop launcher nobody asked for"

echo "== English update without the distribution files, then removal"
start_setup "$target" ./Setup.exe
window "^Whirlytiles '97\$"
shot en-08-choice
keys Return                                   # "Update"
window "^Installation aborted\$"
shot en-10-update-failed
keys Return
setup_exit
[[ $rc == 255 ]] || e2e_stop "a failed English update ended with $rc, not -1"
check cmp -s "$root/dist/d1" "$target/Whirlytiles.exe"
removal "$target" "^Whirlytiles '97\$" alt+r "^ATTENTION - Deinstallation !!!\$" "^Whirlytiles '97 Uninstallation\$" en-11
left=$(ls -A "$target")
[[ $left == "Setup.exe" ]] || e2e_fail "left in the English installation: $left"
[[ ! -e $launcher ]] || e2e_fail "$launcher is still there"

e2e_finish "setup end to end"
