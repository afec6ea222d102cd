# What the player's-path scripts share, on top of lib.sh: starting the game, finding the windows
# it opens, reading pixels of a screenshot and the files it leaves, on every display lib.sh
# offers (X bare, X under openbox, sway). Source lib.sh first. Every wait is for a condition,
# with a deadline.
#
# After e2e_start_game (lib.sh): $game_pid and $wid (the main window). Checks fail through lib.sh's e2e_fail.
# SPDX-License-Identifier: GPL-3.0-or-later

# The game's highscore file with ten rows below any result (scores -1 to -10): every game that
# ends, even at 0 points, earns a place in the table, so End Game leads straight to the name box.
p_write_low_highscores() {
  local i
  for i in $(seq 1 10); do printf '%-30s%020d%03d\r\n' "Low $i" "-$i" 1; done >"${1:-highs.kla}"
}

# Waits up to 10 s for the game to end and checks its exit code.
p_expect_exit() {
  local how=$1 code=0
  if ! e2e_wait_gone "$game_pid" 10; then
    e2e_fail "the game did not end on $how"
    kill "$game_pid" 2>/dev/null || true
  fi
  wait "$game_pid" || code=$?
  e2e_forget "$game_pid"
  [[ $code == "${2:-0}" ]] || e2e_fail "exit code $code after $how"
}

# Visible windows of the game, one id a line.
p_windows() { e2e_windows_of "$game_pid"; }

# The first visible window of the game that is none of the given ones, waiting up to 10 s.
p_new_window() { e2e_other_window "$game_pid" "$@"; }

# A visible window of the game whose title matches the glob PATTERN, waiting up to 10 s.
p_window_titled() {
  local _ w
  for _ in $(seq 100); do
    for w in $(p_windows); do
      # shellcheck disable=SC2053
      [[ $(e2e_title "$w") == $1 ]] && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Waits up to 5 s for a window to be gone from the screen.
p_window_gone() {
  local _
  for _ in $(seq 50); do
    p_windows | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

# Whether a window of the game is still on the screen.
p_visible() { p_windows | grep -qx "$1"; }

# Window geometry as "x y w h" (the window itself, without a frame).
p_geometry() { e2e_client_geometry "$1"; }

# A screenshot of the whole screen to $root/screen.png, kept as NAME in E2E_SHOTS: taken again
# until two in a row are the same (a window just opened or changed has finished painting), for
# up to 3 s.
p_snap() {
  local deadline=$((SECONDS + 3))
  e2e_snap "$root/screen.png"
  while ((SECONDS <= deadline)); do
    e2e_snap "$root/screen-again.png"
    cmp -s "$root/screen.png" "$root/screen-again.png" && break
    mv "$root/screen-again.png" "$root/screen.png"
  done
  [[ -n ${E2E_SHOTS:-} && -n ${1:-} ]] && cp "$root/screen.png" "$E2E_SHOTS/$(e2e_variant)-$1.png"
  return 0
}

# Takes screenshots until COMMAND... holds for the last one; false after SECONDS.
p_snap_until() {
  local seconds=$1 deadline
  shift
  deadline=$((SECONDS + seconds))
  while :; do
    e2e_snap "$root/screen.png"
    "$@" && return 0
    ((SECONDS <= deadline)) || return 1
    sleep 0.05
  done
}

# The colour of one pixel of the last screenshot, as RRGGBB.
p_pixel() {
  convert "$root/screen.png" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/.*#\([0-9A-F]\{6\}\).*/\1/p' | head -n 1
}

# The colours of a run of pixels: a row (p_line row Y X0 X1) or a column (p_line col X Y0 Y1),
# one RRGGBB a line.
p_line() {
  local what=$1 at=$2 from=$3 to=$4 crop
  if [[ $what == row ]]; then crop="$((to - from + 1))x1+$from+$at"; else crop="1x$((to - from + 1))+$at+$from"; fi
  convert "$root/screen.png" -crop "$crop" -depth 8 txt:- | sed -n 's/.*#\([0-9A-F]\{6\}\).*/\1/p'
}

# A checksum of a rectangle of the last screenshot: "x y w h".
p_region_sum() {
  convert "$root/screen.png" -crop "${3}x${4}+${1}+${2}" -depth 8 rgb:- | md5sum | cut -c1-32
}

# A value of the settings store, without its quotes.
p_reg() { sed -n "s/^\"$1\"=\"\(.*\)\"\$/\1/p" "$e2e_reg" 2>/dev/null; }

# Waits up to five seconds for a value of the settings key to read VALUE (a slow build, a
# sanitized one above all, takes its time to handle a key and write the store); true when it does.
p_reg_becomes() {
  local _
  for _ in $(seq 50); do
    [[ $(p_reg "$1") == "$2" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Keys to the game's main window, and to whatever window has the focus.
p_key() { e2e_key "$wid" "$@"; }
p_key_to() { e2e_key "$@"; }

# A click at a point relative to a window's top-left corner.
p_click() { e2e_click "$1" "$2" "$3"; }

# Logical pixels to screen pixels (QT_SCALE_FACTOR or sway's output scale, a whole number here).
p_scale=${QT_SCALE_FACTOR:-1}
[[ ${E2E_WM:-} != sway ]] || p_scale=${E2E_SCALE:-1}

# The board's border in the last screenshot, as the absolute "left top right bottom" of its
# black lines. Left and right are the outermost black pixels of the main window's middle row
# (everything black on the board lies within the border); top and bottom end the unbroken black
# run of the left line through that row, where no block can be. Both must be black over the
# border's whole width, so a block on the board is never taken for the border.
p_find_board() {
  local x y w h row left right mid col top bottom
  read -r x y w h <<<"$(p_geometry "$wid")"
  mid=$((y + h / 2))
  row=$(p_line row "$mid" "$x" $((x + w - 1)) | grep -n -x 000000 | cut -d: -f1)
  [[ -n $row ]] || return 1
  left=$((x + $(head -n 1 <<<"$row") - 1))
  right=$((x + $(tail -n 1 <<<"$row") - 1))
  ((right > left)) || return 1
  col=$(p_line col "$left" "$y" $((y + h - 1)))
  read -r top bottom <<<"$(awk -v m=$((mid - y + 1)) '{ black[NR] = $0 == "000000" }
    END { if (!black[m]) exit; t = m; while (black[t - 1]) t--; b = m; while (black[b + 1]) b++; print t, b }' <<<"$col")"
  [[ -n $top && -n $bottom ]] || return 1
  top=$((y + top - 1))
  bottom=$((y + bottom - 1))
  [[ -z $(p_line row "$top" "$left" "$right" | grep -v -x 000000) ]] || return 1
  [[ -z $(p_line row "$bottom" "$left" "$right" | grep -v -x 000000) ]] || return 1
  echo "$left $top $right $bottom"
}

# The height of the main window's menu bar in the last screenshot: down the window's left edge,
# the menu bar ends with the line below it (a colour other than its background), and the client
# area starts right after that line.
p_menu_height() {
  local x y w h col bg first last
  read -r x y w h <<<"$(p_geometry "$wid")"
  col=$(p_line col $((x + 2 * p_scale)) "$y" $((y + h / 4)))
  bg=$(head -n 1 <<<"$col")
  first=$(grep -n -v -x "$bg" <<<"$col" | head -n 1 | cut -d: -f1)
  [[ -n $first ]] || return 1
  last=$(awk -v f="$first" -v bg="$bg" 'NR >= f && $0 == bg { print NR - 1; exit }' <<<"$col")
  [[ -n $last ]] || return 1
  echo "$last"
}

# A checksum of the inside of the board (border as p_find_board gives it).
p_board_sum() {
  local l t r b
  read -r l t r b <<<"$1"
  p_region_sum $((l + 1)) $((t + 1)) $((r - l - 1)) $((b - t - 1))
}

# Whether the game's board changes within three seconds (a piece flying; a tick is at most
# 900 ms): true as soon as it does.
p_board_moving() {
  local board=$1 a
  e2e_snap "$root/screen.png"
  a=$(p_board_sum "$board")
  p_board_changed() { [[ $(p_board_sum "$board") != "$a" ]]; }
  p_snap_until 3 p_board_changed
}

# Whether the game's board stands still (paused, ended): unchanged for longer than the slowest
# tick (900 ms) within five seconds; a change, such as a key's last effect, starts the count anew.
p_board_still() {
  local board=$1 a b since deadline=$((SECONDS + 5))
  e2e_snap "$root/screen.png"
  a=$(p_board_sum "$board")
  since=$(date +%s%N)
  while ((SECONDS <= deadline)); do
    sleep 0.1
    e2e_snap "$root/screen.png"
    b=$(p_board_sum "$board")
    if [[ $b != "$a" ]]; then
      a=$b since=$(date +%s%N)
    elif (($(date +%s%N) - since > 1200000000)); then
      return 0
    fi
  done
  return 1
}

# Whether a window lies wholly on the screen.
p_on_screen() {
  local x y w h sw sh
  read -r x y w h <<<"$(p_geometry "$1")"
  read -r sw sh <<<"$(e2e_screen_size)"
  ((x >= 0 && y >= 0 && x + w <= sw && y + h <= sh))
}

# Whether a window the game opened stands over its main window (a dialog belongs over its owner):
# its centre inside the main window, or the main window's centre inside it; and wholly on the
# screen. Under sway the compositor places dialogs: on the screen is all there is to check.
p_over_main() {
  [[ $E2E_WM != sway ]] || { p_on_screen "$1"; return; }
  local x y w h mx my mw mh
  read -r x y w h <<<"$(p_geometry "$1")"
  read -r mx my mw mh <<<"$(p_geometry "$wid")"
  p_on_screen "$1" || return 1
  local cx=$((x + w / 2)) cy=$((y + h / 2)) mcx=$((mx + mw / 2)) mcy=$((my + mh / 2))
  ((cx >= mx && cx < mx + mw && cy >= my && cy < my + mh)) && return 0
  ((mcx >= x && mcx < x + w && mcy >= y && mcy < y + h))
}

# Whether the help window stands where the help places itself, beside the game (the game goes on
# while the help is open): its outer rectangle right of the game's where the screen has room,
# else left of it, level with its middle, over its middle only when neither side has room
# (each to a pixel), moved only as far as needed to lie wholly on the screen.
p_help_over_main() {
  [[ $E2E_WM != sway ]] || { p_on_screen "$1"; return; }   # placed by the compositor
  local x y w h mx my mw mh sw sh want_x want_y
  read -r x y w h <<<"$(e2e_outer_geometry "$1")"
  read -r mx my mw mh <<<"$(e2e_outer_geometry "$wid")"
  read -r sw sh <<<"$(e2e_screen_size)"
  if ((w <= sw - mx - mw)); then
    want_x=$((mx + mw))
  elif ((w <= mx)); then
    want_x=$((mx - w))
  else
    want_x=$((mx + (mw - w) / 2))
  fi
  want_y=$((my + (mh - h) / 2))
  ((want_x + w > sw)) && want_x=$((sw - w))
  ((want_y + h > sh)) && want_y=$((sh - h))
  ((want_x < 0)) && want_x=0
  ((want_y < 0)) && want_y=0
  ((x - want_x <= 1 && want_x - x <= 1 && y - want_y <= 1 && want_y - y <= 1)) && p_on_screen "$1"
}

# Under a window manager: whether window A is stacked above window B (bare X and sway: always
# true, no stacking list to read; sway raises a floating window it focuses).
p_above() {
  [[ $E2E_WM == bare || $E2E_WM == sway ]] && return 0
  local order a b
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' | tr -d ' ')
  a=$(grep -n -x "$(printf '0x%x' "$1")" <<<"$order" | cut -d: -f1)
  b=$(grep -n -x "$(printf '0x%x' "$2")" <<<"$order" | cut -d: -f1)
  [[ -n $a && -n $b && $a -gt $b ]]
}

# A script's start: the game (GAME), the isolated home and the X server (E2E_SCREEN, e.g.
# 1280x1024x24 for QT_SCALE_FACTOR=2), and the help files of HELP_DIR in the data directory.
p_begin() {
  local help_dir=""
  game=$(realpath "$1")
  [[ -z ${2:-} ]] || help_dir=$(realpath "$2")   # before e2e_init changes the directory
  e2e_init
  e2e_start_display "${E2E_SCREEN:-}"
  [[ -z $help_dir ]] || cp "$help_dir"/*.hlp "$root/work/"
}
