#!/usr/bin/env bash
# The setup program end to end, in a real X server with real keys: install in German with both
# help files and all three launchers, start the game from its start-menu entry, update (once from
# the distribution, once from the installed copy alone, which must fail and keep the game),
# remove. Checks the files, the registry files, the launchers and the trash; screenshots of every
# dialog go to the directory given as the third argument.
#
#   setup_e2e.sh DIST_DIR SETUP_EXEC_ARGS SCREENSHOT_DIR
set -euo pipefail

dist=$1
exec_args=$2
shots=$3

for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[[ -x $dist/Setup.exe ]] || { echo "FAIL: $dist/Setup.exe is missing: build the dist target first"; exit 1; }

work=$(mktemp -d /tmp/kreisla-e2e-XXXXXX)
xvfb_pid=
game_pid=
setup_pid=
cleanup() {
    local pid
    for pid in "$game_pid" "$setup_pid" "$xvfb_pid"; do
        if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    done
    rm -rf "$work" || true
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    import -window root "$shots/failure.png" 2>/dev/null || true
    exit 1
}
check() { "$@" || fail "check failed: $*"; }

# A home of its own: nothing of the real user's is read or touched.
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config
export XDG_DATA_HOME=$HOME/.local/share
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
rm -rf "$shots"
mkdir -p "$shots"

# The distribution as a player unpacks it.
cp -a "$dist" "$work/dist"
game_built=1
if [[ ! -e $work/dist/d1 ]]; then
    game_built=0
    echo "NOTE: the game is not built yet: a stand-in is shipped as d1, and starting the game is skipped"
    printf '#!/bin/sh\nexit 0\n' > "$work/dist/d1"
    chmod 755 "$work/dist/d1"
fi
for help in d2 d3; do
    if [[ ! -e $work/dist/$help ]]; then
        echo "NOTE: help file $help is not in the distribution yet: a stand-in is shipped"
        echo "help" > "$work/dist/$help"
    fi
done

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n 1 "$work/display")
export QT_QPA_PLATFORM=xcb
unset QT_QUICK_BACKEND

shot() { import -window root "$shots/$1.png"; }

# The id of a visible window whose name matches, other than the one given (a dialog that is
# just going away).
last_window=
window() {
    local pattern=$1 wid
    for _ in $(seq 200); do
        wid=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | grep -vx "${last_window:-none}" | head -n 1 || true)
        if [[ -n $wid ]]; then
            last_window=$wid
            sleep 0.4  # let it finish showing and take the focus
            return 0
        fi
        sleep 0.1
    done
    fail "no window named \"$pattern\""
}
keys() {
    xdotool windowfocus --sync "$last_window"
    xdotool key --delay 80 "$@"
}

start_setup() {  # directory program
    (cd "$1" && exec "$2") &
    setup_pid=$!
}
# Waits for the setup in this shell (a command substitution could not wait for it) and leaves
# its exit code in rc.
setup_exit() {
    rc=0
    wait "$setup_pid" || rc=$?
    setup_pid=
}

target="$HOME/Meine Spiele 100%/Kreisla"
mkdir -p "$(dirname "$target")"
registry_user=$XDG_CONFIG_HOME/Brimtide/registry/current_user.txt
registry_machine=$XDG_CONFIG_HOME/Brimtide/registry/local_machine.txt
launchers=("$HOME/Desktop/Kreisla.desktop" "$XDG_DATA_HOME/applications/Kreisla.desktop" "$XDG_CONFIG_HOME/autostart/Kreisla.desktop")

echo "== installation, German, both help files, all launchers"
start_setup "$work/dist" ./Setup.exe
window "^Setup Whirlytiles '97 / Kreisla '97\$"
shot 01-language
keys Return                                   # "Deutsch" is preselected
window "^Setup f.*r Kreisla '97\$"
shot 02-path-proposed
keys ctrl+a
xdotool type --delay 40 "$target"
shot 03-path-typed
keys Return
window "^Verzeichnis existiert nicht !\$"
shot 04-path-question
keys Return                                   # Yes
window "^Programm-Symbole erzeugen \.\.\.\$"
keys alt+d alt+a alt+s
shot 05-shortcuts
keys Return
window "^Kreisla '97\$"
shot 06-installed
keys Return
setup_exit
[[ $rc == 0 ]] || fail "installation ended with $rc"

for f in Kreisla.exe Kreisla.hlp Whirlytiles.hlp Setup.exe Readme.txt; do
    check test -f "$target/$f"
done
check cmp -s "$work/dist/d1" "$target/Kreisla.exe"
check test -x "$target/Kreisla.exe"
check test -x "$target/Setup.exe"
check grep -qxF '[Software\Brimtide\Kreisla97]' "$registry_user"
check grep -qxF "\"DataPath\"=\"$target\"" "$registry_user"
check grep -qxF '"Language"="Deutsch"' "$registry_user"
check grep -qxF '"Options"="00001,00003,00021,00001,00005"' "$registry_user"
check grep -qxF '"LastPos"="00010,00010,00400,00476"' "$registry_user"
check grep -qxF '[Software\Brimtide\Kreisla97\V1.00]' "$registry_machine"
for l in "${launchers[@]}"; do
    check test -f "$l"
    if command -v desktop-file-validate >/dev/null; then
        out=$(desktop-file-validate "$l" 2>&1) || fail "$l does not validate: $out"
        [[ -z $out ]] || fail "$l: $out"
    fi
done
check test -x "${launchers[0]}"

echo "== the game, started from its start-menu entry"
readarray -d '' entry < <("$exec_args" "${launchers[1]}")
[[ ${entry[0]} == "$target" ]] || fail "Path is '${entry[0]}', not the installation"
[[ ${#entry[@]} == 2 && ${entry[1]} == "$target/Kreisla.exe" ]] || fail "Exec runs '${entry[*]:1}'"
if [[ $game_built == 1 ]]; then
    (cd "${entry[0]}" && exec "${entry[@]:1}") &
    game_pid=$!
    wid=
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1 || true)
        [[ -n $wid ]] && break
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended at once"
        sleep 0.1
    done
    [[ -n $wid ]] || fail "the game showed no window"
    sleep 1
    shot 07-game
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=
else
    echo "SKIPPED: starting the game (its program is not built yet)"
fi

echo "== update from the distribution, with the installed setup"
sed -i 's/^"Options"=.*/"Options"="00002,00010,00031,00003,00008"/' "$registry_user"
start_setup "$work/dist" "$target/Setup.exe"
window "^Kreisla '97\$"
shot 08-choice
keys Return                                   # "Aktualisieren"
window "^Kreisla '97\$"
shot 09-updated
keys Return
setup_exit
[[ $rc == 0 ]] || fail "update ended with $rc"
check grep -qxF '"Options"="00002,00010,00031,00003,00008"' "$registry_user"
check grep -qxF "\"DataPath\"=\"$target\"" "$registry_user"
check test -f "$target/Whirlytiles.hlp"
check cmp -s "$work/dist/d1" "$target/Kreisla.exe"
check test -x "$target/Kreisla.exe"

echo "== update started in the installation, without the distribution files"
start_setup "$target" ./Setup.exe
window "^Kreisla '97\$"
keys Return
window "^Abbruch der Installation\$"
shot 10-update-failed
keys Return
setup_exit
[[ $rc == 255 ]] || fail "a failed update ended with $rc, not -1"
check cmp -s "$work/dist/d1" "$target/Kreisla.exe"  # the installed game is still whole

echo "== removal"
start_setup "$target" ./Setup.exe
window "^Kreisla '97\$"
keys alt+e                                    # "Entfernen"
window "^ACHTUNG - Deinstallation !!!\$"
shot 11-remove-question
keys Return                                   # Yes
window "^Kreisla '97 Deinstallation\$"
shot 12-removed
keys Return
setup_exit
[[ $rc == 0 ]] || fail "removal ended with $rc"

left=$(ls -A "$target")
[[ $left == "Setup.exe" ]] || fail "left in the installation: $left"
for l in "${launchers[@]}"; do
    [[ ! -e $l ]] || fail "$l is still there"
done
trashed=$(find "$XDG_DATA_HOME/Trash/files" -name 'Kreisla.desktop*' | wc -l)
[[ $trashed == 3 ]] || fail "$trashed launchers in the trash, not 3"
check test -f "$XDG_DATA_HOME/Trash/info/Kreisla.desktop.trashinfo"
if grep -q 'Kreisla97' "$registry_user" "$registry_machine"; then
    fail "the game's registry keys are still there"
fi
check grep -qxF '[Software\Brimtide]' "$registry_machine"

echo "PASS"
exit 0
