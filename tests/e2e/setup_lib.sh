# Helpers of the setup's end-to-end scripts, sourced after lib.sh: finding the setup's next
# dialog by its caption, keys to it, and the language dialog's English button.
# SPDX-License-Identifier: GPL-3.0-or-later

last_window=
# The id of a visible window whose name matches (an extended regular expression), other than the
# last one found (a dialog that is just going away); stored in last_window. Waits up to a minute:
# a sanitized build on a busy machine is slow to show its next dialog.
window() {
    local pattern=$1 wid _
    for _ in $(seq 600); do
        wid=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | grep -vx "${last_window:-none}" | head -n 1 || true)
        if [[ -n $wid ]]; then
            last_window=$wid
            sleep 0.4  # let it finish showing (and the window manager frame it)
            return 0
        fi
        sleep 0.1
    done
    e2e_stop "no window named \"$pattern\""
}
# Keys to the last dialog found, then a moment's pause: the scripts type paths with xdotool
# right after, whose letters outside the keymap are mapped on the fly and lost when they race
# the keys before them.
keys() { e2e_key "$last_window" "$@"; sleep 0.2; }

# In the language dialog: "English", the first of its two radio buttons (it has no mnemonic),
# chosen by a click on its label.
choose_english() {
    xdotool mousemove --window "$last_window" 40 75 click 1
    sleep 0.2
}
