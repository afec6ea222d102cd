#!/usr/bin/env bash
# Launchers for installations in awkward directories: for each path of the table the setup is
# run through its dialogs (German and English in turn) with the start-menu launcher, which must
# pass desktop-file-validate and start the installed game in its directory through GLib's
# launcher (gio launch), and through dex for the paths that dex's own parser can read; each
# names the game's icon, installed in the user's icon theme.
#
#   setup_launchers_e2e.sh DIST_DIR
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
dist=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/setup_lib.sh"
e2e_require gio desktop-file-validate
[[ -x $dist/Setup.exe ]] || { echo "FAIL: $dist/Setup.exe is missing: build the dist target first"; exit 1; }
[[ -x $dist/d1 ]] || { echo "SKIP: the game is not built, so no launcher can start it"; exit 77; }
e2e_init
# The distribution as a player unpacks it: a rebuild of the build's copy cannot reach it.
cp -a "$dist" "$root/dist"
dist=$root/dist
e2e_start_display
export QT_QPA_PLATFORM=xcb
# On a failure, what the installations left, for the reader of the log.
stop_listing() {
  find "$HOME/odd" -maxdepth 3 -printf '%M %10s %p\n' >&2 2>/dev/null || true
  e2e_stop "$*"
}
have_dex=0
command -v dex >/dev/null && have_dex=1

# Installs into $1 in German (de) or English (en) with the start-menu launcher only.
install() {
    local dir=$1 language=$2 pid rc=0
    rm -rf "$XDG_CONFIG_HOME/Brimtide"       # a fresh start: no earlier installation
    (cd "$dist" && exec ./Setup.exe) &
    pid=$!
    e2e_track "$pid"
    window "^Setup Whirlytiles '97 / Kreisla '97\$"
    if [[ $language == en ]]; then
        choose_english
    fi
    keys Return
    window "^Setup f.*r (Kreisla|Whirlytiles) '97\$"
    e2e_keymap_with_umlauts || true   # with the setup connected: the keymap stays
    keys ctrl+a
    xdotool type --delay 30 "$dir"
    keys Return
    window "^(Verzeichnis existiert nicht|Path does not exist) !\$"
    keys Return                               # Yes
    window "^(Programm-Symbole erzeugen \.\.\.|Dialog)\$"
    keys alt+s
    keys Return
    window "^(Kreisla|Whirlytiles) '97\$"
    keys Return
    wait "$pid" || rc=$?
    e2e_forget "$pid"
    [[ $rc == 0 ]] || stop_listing "installation into $dir ended with $rc"
}

# The process running this program file, waiting up to ten seconds for it.
process_of() {
    local program=$1 p _
    for _ in $(seq 100); do
        for p in /proc/[0-9]*; do
            if [[ $(readlink "$p/exe" 2>/dev/null) == "$program" ]]; then
                echo "${p#/proc/}"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Starts the launcher with a desktop's tool and checks that the installed game runs in its
# directory and shows its window.
launch_with() {
    local tool=$1 launcher=$2 dir=$3 program=$4 pid cwd
    case $tool in
        gio) gio launch "$launcher" >"$root/launch.log" 2>&1 || stop_listing "gio launch $launcher: $(cat "$root/launch.log")" ;;
        dex) dex "$launcher" >"$root/launch.log" 2>&1 || stop_listing "dex $launcher: $(cat "$root/launch.log")" ;;
    esac
    pid=$(process_of "$program") || stop_listing "$tool: the game did not start from $launcher: $(cat "$root/launch.log")"
    e2e_track "$pid"
    cwd=$(readlink "/proc/$pid/cwd")
    [[ $cwd == "$dir" ]] || stop_listing "$tool: the game runs in '$cwd', not in '$dir'"
    e2e_window_of "$pid" >/dev/null || stop_listing "$tool: the game showed no window"
    kill "$pid"
    e2e_wait_gone "$pid" 10 || stop_listing "$tool: the game did not end on SIGTERM"
    e2e_forget "$pid"
}

# Directory names under ~/odd, and whether dex can read a launcher for them (its parser does
# not know %% and mis-reads ", $, backquotes and backslashes).
names=(
    "Spiele|dex"
    "Meine Spiele|dex"
    'a"b|'
    "it's|dex"
    'a$HOME|'
    "100%|"
    'a\b|'
    'a`id`|'
    "a;b|dex"
    "a=b|dex"
    "Spiele für Jörg|dex"
    "x%=y \$z|"
)
mkdir -p "$HOME/odd"
i=0
for row in "${names[@]}"; do
    name=${row%|*}
    tools=gio
    [[ ${row##*|} == dex && $have_dex == 1 ]] && tools="gio dex"
    language=de
    (( i % 2 )) && language=en
    i=$((i + 1))
    dir="$HOME/odd/$name/Kreisla"
    mkdir -p "$HOME/odd/$name"
    echo "== $language: $dir ($tools)"
    install "$dir" "$language"
    if [[ $language == de ]]; then program=$dir/Kreisla.exe; else program=$dir/Whirlytiles.exe; fi
    launcher=$XDG_DATA_HOME/applications/$(basename "$program" .exe).desktop
    [[ -x $program ]] || stop_listing "no program at $program"
    out=$(desktop-file-validate "$launcher" 2>&1) || stop_listing "$launcher does not validate: $out"
    [[ -z $out ]] || stop_listing "$launcher: $out"
    grep -qxF "StartupWMClass=$(basename "$program" .exe)" "$launcher" || stop_listing "no StartupWMClass in $launcher"
    # The game's own icon, installed where the icon theme finds it.
    grep -qxF "Icon=brimtide-kreisla97" "$launcher" || stop_listing "$launcher does not show the game's icon"
    [[ -f $XDG_DATA_HOME/icons/hicolor/32x32/apps/brimtide-kreisla97.png ]] || stop_listing "the game's icon is not installed"
    for tool in $tools; do
        launch_with "$tool" "$launcher" "$dir" "$program"
    done
    rm -f "$launcher"
done
e2e_finish "setup launchers end to end"
