# Shared start-up of the end-to-end scripts: an isolated home, a display of our own (an X server
# that picks its display number itself, or a Wayland compositor), optionally a window manager,
# screenshots, and the cleanup of everything a script started. Source it, then call e2e_init and
# e2e_start_display.
#
# E2E_WM=openbox runs the script under openbox, which frames windows as a desktop does;
# E2E_WM=bare (the default) leaves the X server without a window manager; E2E_WM=sway runs the
# programs as native Wayland clients under a headless sway (E2E_SCALE=2 for an output at scale
# 2), as an unprivileged user when the script runs as root (sway refuses root). CTest registers
# every script for each (tests/e2e/CMakeLists.txt). E2E_WM=weston runs them under a headless
# weston, a second compositor beside sway, which offers pictures of its output but no keyboard
# and no list of windows (the Wayland scripts run there; a script skips, 77, where weston or
# Qt's Wayland platform is missing or weston does not start). E2E_SHOTS names a folder for
# screenshots.
#
# The scripts reach the display only through the functions below, whatever the backend: start a
# program (e2e_run), find its windows (e2e_window_of, e2e_window_named, e2e_windows_of), their
# titles and rectangles, send keys, text and clicks (e2e_key, e2e_type, e2e_click), take
# pictures (e2e_snap, e2e_shot) and wait for a condition (e2e_wait_for). Window ids are X ids,
# or sway's container ids.
#
# After e2e_init: $root (a fresh temporary directory, removed at exit), HOME, XDG_CONFIG_HOME,
# XDG_DATA_HOME and XDG_RUNTIME_DIR inside it, $root/work as the working directory, $e2e_reg,
# the settings store the game writes, and a session bus of the test's own in
# DBUS_SESSION_BUS_ADDRESS (its daemon $e2e_bus_pid), which a script may use for services of its
# own (an accessibility bus).
# SPDX-License-Identifier: GPL-3.0-or-later

E2E_WM=${E2E_WM:-bare}
E2E_SCALE=${E2E_SCALE:-1}
e2e_pids=()
e2e_uid="" e2e_gid=""    # the user the Wayland compositor and the programs run as (sway, as root)
e2e_sway_user=kreisla-e2e

e2e_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

# Ends what the script started, newest first (the programs before their display), each given
# ten seconds before it is killed.
e2e_cleanup() {
  local code=$? pid i failed
  failed=$(e2e_failed_checks)
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
    pid=${e2e_pids[i]}
    kill "$pid" 2>/dev/null || continue
    e2e_wait_gone "$pid" 10 || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [[ -n ${root:-} ]] && rm -rf "$root"
  if ((code == 0 && failed > 0)); then exit 1; fi
  return 0
}

# Remembers a process to end at exit; e2e_forget drops one that has already been reaped, so
# that a number the kernel has handed on is never signalled.
e2e_track() { e2e_pids+=("$1"); }
e2e_forget() {
  local kept=() pid
  for pid in "${e2e_pids[@]}"; do [[ $pid == "$1" ]] || kept+=("$pid"); done
  e2e_pids=("${kept[@]}")
}

# Polls COMMAND... every 50 ms until it succeeds; false after SECONDS.
e2e_wait_for() {
  local seconds=$1 deadline
  shift
  deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS <= deadline)) || return 1
    sleep 0.05
  done
}

e2e_init() {
  e2e_require dbus-daemon
  if [[ $E2E_WM == sway ]]; then
    e2e_require sway swaymsg wtype grim python3 convert
  elif [[ $E2E_WM == weston ]]; then
    e2e_require weston weston-screenshooter convert
    e2e_qt_wayland || { echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }
  else
    e2e_require Xvfb xdotool xdpyinfo import
    [[ $E2E_WM == bare ]] || e2e_require "$E2E_WM" xprop xwininfo
  fi
  root=$(mktemp -d /tmp/kreisla-e2e-XXXXXX)
  trap e2e_cleanup EXIT
  export HOME=$root/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
  export XDG_RUNTIME_DIR=$root/run
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$root/work"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  e2e_reg=$XDG_CONFIG_HOME/Brimtide/registry/current_user.txt
  if [[ -n ${E2E_SHOTS:-} ]]; then mkdir -p "$E2E_SHOTS"; fi
  if [[ $E2E_WM == sway && $(id -u) == 0 ]]; then
    e2e_require setpriv useradd
    id -u "$e2e_sway_user" >/dev/null 2>&1 ||
      useradd -M -r -d /nonexistent -s /usr/sbin/nologin "$e2e_sway_user" 2>/dev/null ||
      id -u "$e2e_sway_user" >/dev/null 2>&1 ||   # made meanwhile by a test running alongside
      { echo "SKIP: no user $e2e_sway_user for sway"; exit 77; }
    e2e_uid=$(id -u "$e2e_sway_user") e2e_gid=$(id -g "$e2e_sway_user")
    # The checkout may lie where only root can reach (a clone in a 0700 temporary directory):
    # the game the script names runs from a copy of its own, under the same file name.
    if [[ -n ${game:-} && -f $game ]]; then
      mkdir -p "$root/bin"
      cp "$game" "$root/bin/"
      game=$root/bin/$(basename "$game")
    fi
    chown -R "$e2e_uid:$e2e_gid" "$root"
  fi
  cd "$root/work"
  e2e_start_bus
}

# A desktop session always has a session bus. Without one, libdbus (through Qt) autolaunches a
# bus daemon where dbus-x11 is installed, which writes ~/.dbus and outlives the program: every
# test gets a bus of its own instead, at $XDG_RUNTIME_DIR/bus where a desktop's user bus lies.
# Its daemon is the first process tracked, so it is the last one ended. Under sway as root it
# runs as the test's user, the only user the bus lets in, as the programs do.
e2e_start_bus() {
  unset DBUS_SESSION_BUS_ADDRESS
  e2e_run dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" \
    --print-address=1 >"$root/bus.address" 2>"$root/bus.log" &
  e2e_bus_pid=$!
  e2e_track "$e2e_bus_pid"
  e2e_bus_ready() { [[ -s $root/bus.address ]] || ! kill -0 "$e2e_bus_pid" 2>/dev/null; }
  e2e_wait_for 10 e2e_bus_ready
  [[ -s $root/bus.address ]] || e2e_stop "the session bus did not start: $(tail -n 3 "$root/bus.log")"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$root/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

# Starts a program in the background as the display's user: `e2e_run PROGRAM ARGS... &`. Under
# sway as root that is the test's user, with the files of $root handed to it first (the script
# may have written some). The background job becomes the program itself, so $! is its process
# id: signals and exit codes reach the program, not a wrapper.
e2e_run() {
  if [[ -n $e2e_uid ]]; then
    chown -R "$e2e_uid:$e2e_gid" "$root"
    exec setpriv --reuid="$e2e_uid" --regid="$e2e_gid" --clear-groups -- "$@"
  fi
  exec "$@"
}

# Failures, one way in every script. A check that fails calls e2e_fail: the message goes to
# standard error with the backend's name, a screenshot is kept as failure-N, and the script goes
# on, so that one run reports every broken step. Where nothing after a failure could be checked
# (no display, no game window, a step the later ones stand on), e2e_stop reports it the same
# way and ends the script there. e2e_finish NAME ends a script: "NAME (variant): ok", or the
# number of failed checks and exit code 1. A script that ends otherwise (e2e_stop, set -e) exits
# non-zero all the same once a check failed: the exit trap looks at the count. Failures are
# counted in a file, so that a check inside $(...) counts as well.
e2e_failed_checks() { [[ -f ${root:-}/failures ]] && wc -l <"$root/failures" || echo 0; }
e2e_fail() {
  echo "FAIL ($(e2e_variant)): $*" >&2
  if [[ -n ${root:-} && -d $root ]]; then
    echo "$*" | tr '\n' ' ' >>"$root/failures"
    echo >>"$root/failures"
    e2e_shot "failure-$(e2e_failed_checks)" 2>/dev/null || true
  fi
}
e2e_stop() {
  e2e_fail "$@"
  exit 1
}
e2e_finish() {
  local failed
  # An autolaunched bus leaves its address here: some program did not use the session's bus.
  [[ ! -e $HOME/.dbus ]] || e2e_fail "a session bus was autolaunched: $HOME/.dbus exists"
  failed=$(e2e_failed_checks)
  if ((failed > 0)); then
    echo "$1 ($(e2e_variant)): $failed check(s) failed" >&2
    exit 1
  fi
  echo "$1 ($(e2e_variant)): ok"
  exit 0
}

# The backend's name in messages and screenshot names: bare, openbox, sway, sway2 (scale 2) or
# weston.
e2e_variant() {
  if [[ $E2E_WM == sway && $E2E_SCALE != 1 ]]; then echo "sway$E2E_SCALE"; else echo "$E2E_WM"; fi
}

# A screenshot of the whole screen to FILE.
e2e_snap() {
  case $E2E_WM in
    sway) grim "$1" 2>/dev/null ;;
    weston) e2e_weston_snap "$1" ;;
    *) import -window root "$1" ;;
  esac
}

# A screenshot of the whole screen into E2E_SHOTS (nothing when it is not set).
e2e_shot() {
  [[ -n ${E2E_SHOTS:-} ]] || return 0
  e2e_snap "$E2E_SHOTS/$(e2e_variant)-$1.png"
}

# The display's size in screen pixels: "w h".
e2e_screen_size() {
  if [[ $E2E_WM == sway || $E2E_WM == weston ]]; then
    echo "$e2e_screen_w $e2e_screen_h"
  else
    xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}'
  fi
}

# The display, SCREEN as Xvfb takes it (default 1024x768x24), then the window manager when asked.
# Under sway the output has the same size in logical pixels (E2E_SCALE times as many real ones).
e2e_start_display() {
  local screen=${1:-1024x768x24} pid attempt number _
  if [[ $E2E_WM == sway ]]; then
    e2e_start_sway "$screen"
    return 0
  fi
  if [[ $E2E_WM == weston ]]; then
    e2e_start_weston "$screen" || { echo "SKIP: weston did not start: $e2e_weston_error"; exit 77; }
    IFS=x read -r e2e_screen_w e2e_screen_h _ <<<"$screen"
    export WAYLAND_DISPLAY=$e2e_weston_socket QT_QPA_PLATFORM=wayland
    unset DISPLAY
    # As under sway: no leak check for Qt's Wayland platform in a sanitized build.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
    return 0
  fi
  # Two X servers starting at once on a busy machine can both pick the same free number: the
  # loser leaves, and the display it named is the other's. The server is ours while it runs and
  # answers; otherwise it is started again.
  for attempt in 1 2 3 4 5; do
    : >"$root/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$root/display" >"$root/xvfb.log" 2>&1 &
    pid=$!
    e2e_track "$pid"
    e2e_xvfb_pid=$pid
    for _ in $(seq 100); do [[ -s $root/display ]] && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    number=$(head -n 1 "$root/display")
    if [[ -n $number ]] && kill -0 "$pid" 2>/dev/null; then
      export DISPLAY=:$number
      for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
      xdpyinfo >/dev/null 2>&1 && sleep 0.1 && kill -0 "$pid" 2>/dev/null && break
    fi
    e2e_forget "$pid"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sleep 0.$((RANDOM % 5 + 1))
  done
  [[ -s $root/display ]] || e2e_stop "Xvfb did not start: $(cat "$root/xvfb.log")"
  xdpyinfo >/dev/null 2>&1 || e2e_stop "the X server on ${DISPLAY:-?} does not answer: $(cat "$root/xvfb.log")"
  case $E2E_WM in
    bare) ;;
    openbox)
      # Ready once it has announced itself on the root window. An X server here now and then
      # hangs up on a connection that follows a closed one, so a window manager that could not
      # connect is started again.
      local attempt wm_pid
      for attempt in 1 2 3; do
        openbox --sm-disable >"$root/wm.log" 2>&1 &
        wm_pid=$!
        e2e_track "$wm_pid"
        for _ in $(seq 100); do
          xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break 2
          kill -0 "$wm_pid" 2>/dev/null || break
          sleep 0.05
        done
        e2e_forget "$wm_pid"
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
        sleep 0.2
      done
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        e2e_stop "openbox did not start: $(cat "$root/wm.log")"
      ;;
    *) e2e_stop "unknown window manager $E2E_WM" ;;
  esac
}

# A headless sway with one output of SCREEN (logical pixels) at E2E_SCALE; every window floats,
# so that it keeps the size it asks for. Its socket and IPC land in XDG_RUNTIME_DIR.
e2e_start_sway() {
  local w h
  IFS=x read -r w h _ <<<"$1"
  e2e_screen_w=$((w * E2E_SCALE)) e2e_screen_h=$((h * E2E_SCALE))
  cat >"$root/sway.config" <<CONFIG
output HEADLESS-1 resolution ${e2e_screen_w}x${e2e_screen_h} scale $E2E_SCALE
for_window [app_id=".*"] floating enable
workspace 1
CONFIG
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    e2e_run sway -c "$root/sway.config" >"$root/sway.log" 2>&1 &
  e2e_sway_pid=$!
  e2e_track "$e2e_sway_pid"
  e2e_sway_ready() {
    kill -0 "$e2e_sway_pid" 2>/dev/null || return 0
    compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" >/dev/null && compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" >/dev/null
  }
  e2e_wait_for 20 e2e_sway_ready
  kill -0 "$e2e_sway_pid" 2>/dev/null || e2e_stop "sway did not start: $(tail -n 5 "$root/sway.log")"
  SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1) ||
    e2e_stop "sway opened no IPC socket: $(tail -n 5 "$root/sway.log")"
  WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" | head -n 1)")
  export SWAYSOCK WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland
  unset DISPLAY
  e2e_wait_for 10 eval 'swaymsg -t get_outputs 2>/dev/null | grep -q HEADLESS' ||
    e2e_stop "sway shows no output: $(tail -n 5 "$root/sway.log")"
  # A keyboard on the seat from the start, before any program: a client binds its keyboard only
  # while the seat has one, and a headless seat has none but wtype's while they run.
  wtype -s 2000000000 >/dev/null 2>&1 &
  e2e_track $!
  seat_has_keyboard() { swaymsg -r -t get_inputs 2>/dev/null | grep -q '"type": "keyboard"'; }
  e2e_wait_for 10 seat_has_keyboard || e2e_stop "no keyboard on sway's seat"
  # Qt's Wayland platform leaves allocations of its own at exit in a sanitized build, some in a
  # plugin already unloaded (no suppression can name it): no leak check for these runs.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
}

# Whether Qt can run a program as a Wayland client here (the platform plugin of qt6-wayland).
e2e_qt_wayland() {
  local plugins
  plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null) || plugins=/usr/lib/x86_64-linux-gnu/qt6/plugins
  [[ -f $plugins/platforms/libqwayland-generic.so ]]
}

# A headless weston beside whatever display the script has (display_e2e keeps its X server and
# adds one), its socket $e2e_weston_socket in XDG_RUNTIME_DIR, $e2e_weston_pid ended at exit.
# Ready once a picture of its output shows the shell's background alone: no panel (its clock
# would change the picture), one colour, no animations (a picture would catch a window fading
# in) and no screen lock (idle time 0). --debug lets weston-screenshooter take the output. False,
# with $e2e_weston_error, when it does not start within 20 s.
e2e_weston_background=204060
e2e_start_weston() {
  local w h
  IFS=x read -r w h _ <<<"${1:-1024x768}"
  e2e_weston_socket=wayland-e2e
  cat >"$root/weston.ini" <<CONFIG
[shell]
panel-position=none
background-color=0xff$e2e_weston_background
startup-animation=none
animation=none
close-animation=none
focus-animation=none
CONFIG
  e2e_run weston --config="$root/weston.ini" --backend=headless-backend.so --socket="$e2e_weston_socket" \
    --width="$w" --height="$h" --use-pixman --idle-time=0 --debug >"$root/weston.log" 2>&1 &
  e2e_weston_pid=$!
  e2e_track "$e2e_weston_pid"
  e2e_weston_ready() { ! kill -0 "$e2e_weston_pid" 2>/dev/null || e2e_weston_empty; }
  e2e_wait_for 20 e2e_weston_ready
  if ! kill -0 "$e2e_weston_pid" 2>/dev/null || ! e2e_weston_empty; then
    e2e_weston_error=$(tail -n 3 "$root/weston.log")
    return 1
  fi
}

# A picture of weston's output to FILE. weston-screenshooter writes it into its working
# directory under a name of its own, so it runs in an empty one.
e2e_weston_snap() {
  local dir=$root/weston-shot shot
  rm -rf "$dir"
  mkdir "$dir"
  (cd "$dir" && WAYLAND_DISPLAY=$e2e_weston_socket weston-screenshooter >/dev/null 2>&1) || return 1
  shot=$(compgen -G "$dir/wayland-screenshot-*.png" | head -n 1) || return 1
  mv "$shot" "$1"
}

# Whether weston's output shows its background and nothing else (no window on it).
e2e_weston_empty() {
  e2e_weston_snap "$root/weston-now.png" 2>/dev/null || return 1
  [[ $(convert "$root/weston-now.png" -format '%k %[hex:p{0,0}]' info: 2>/dev/null) == "1 ${e2e_weston_background^^}"* ]]
}

# Whether a window shows on weston's output: anything but the background.
e2e_weston_shows_window() {
  e2e_weston_snap "$root/weston-now.png" 2>/dev/null || return 1
  [[ $(convert "$root/weston-now.png" -format '%k' info: 2>/dev/null) != 1 ]]
}

# sway's windows, one a line, oldest first, tab-separated: id pid urgent focused, the client's
# rectangle x y w h, the outer one (with sway's title bar and border) x y w h, the title and the
# app id; rectangles in screen pixels.
e2e_sway_views_py='
import json, sys
scale = int(sys.argv[1])
rows = []
def walk(n):
    if n.get("type") in ("con", "floating_con") and n.get("pid"):
        r, w = n["rect"], n["window_rect"]
        d = n.get("deco_rect") or {"height": 0}
        # A floating container rect starts below its title bar, which deco_rect gives.
        top = d["height"] if n["type"] == "floating_con" else 0
        rows.append([n["id"], n["pid"], int(bool(n.get("urgent"))), int(bool(n.get("focused"))),
                     r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"],
                     r["x"], r["y"] - top, r["width"], r["height"] + top, n.get("name") or "",
                     n.get("app_id") or ""])
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
try:
    walk(json.load(sys.stdin))
except ValueError:
    pass
for row in sorted(rows):
    print("\t".join(str(v * scale) if 4 <= i < 12 else str(v) for i, v in enumerate(row)))
'
e2e_sway_views() { swaymsg -r -t get_tree 2>/dev/null | python3 -c "$e2e_sway_views_py" "$E2E_SCALE"; }

# The visible windows of process PID, one id a line, oldest first. weston lists no windows: there
# a program's window is its process id, once the output shows a window while it runs (a script
# there runs one program with windows at a time).
e2e_windows_of() {
  if [[ $E2E_WM == sway ]]; then
    e2e_sway_views | awk -F'\t' -v p="$1" '$2 == p { print $1 }'
  elif [[ $E2E_WM == weston ]]; then
    if kill -0 "$1" 2>/dev/null && e2e_weston_shows_window; then echo "$1"; fi
  else
    xdotool search --onlyvisible --pid "$1" 2>/dev/null || true
  fi
}

# A window's title.
e2e_title() {
  if [[ $E2E_WM == sway ]]; then
    e2e_sway_views | awk -F'\t' -v id="$1" '$1 == id { print $13 }'
  else
    xdotool getwindowname "$1" 2>/dev/null
  fi
}

# A Wayland window's app id (sway only).
e2e_app_id() { e2e_sway_views | awk -F'\t' -v id="$1" '$1 == id { print $14 }'; }

# The first visible window of a process, waiting up to SECONDS (default 20) for it.
e2e_window_of() {
  local pid=$1 seconds=${2:-20} wid _
  for _ in $(seq $((seconds * 10))); do
    wid=$(e2e_windows_of "$pid" | head -n 1)
    [[ -n $wid ]] && { echo "$wid"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# The one way the scripts start the game: $game in the working directory as a desktop starts it,
# no signal ignored (a script's background job would ignore SIGINT), its output in
# $root/game.log. Waits until its window is mapped, titled and, under a window manager, framed
# (the frame extents are set once openbox has reparented it); no window asks for attention.
# Sets $game_pid and $wid. Variables given before the call (LD_PRELOAD=...) reach the game.
e2e_start_game() {
  e2e_run env --default-signal=INT,HUP,TERM "$game" "$@" >>"$root/game.log" 2>&1 &
  game_pid=$!
  e2e_track "$game_pid"
  wid=$(e2e_window_of "$game_pid") || e2e_stop "no game window ($(tail -n 3 "$root/game.log"))"
  e2e_game_framed() { xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
  e2e_game_titled() { [[ $(e2e_title "$wid") == *"'97"* ]]; }
  [[ $E2E_WM != openbox ]] || e2e_wait_for 5 e2e_game_framed || e2e_fail "openbox did not frame the game within 5 s"
  [[ $E2E_WM == weston ]] ||   # no titles to read there
    e2e_wait_for 5 e2e_game_titled || e2e_fail "the game window has no title after 5 s: '$(e2e_title "$wid")'"
  e2e_check_urgent "at the start"
}

# A visible window of process PID other than the windows named after it, waiting up to 10 s.
e2e_other_window() {
  local pid=$1 w _
  shift
  for _ in $(seq 100); do
    for w in $(e2e_windows_of "$pid"); do
      [[ " $* " == *" $w "* ]] || { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# The first window of PID other than MAIN at this moment, without waiting.
e2e_other_window_now() {
  local pid=$1 main=$2
  e2e_windows_of "$pid" | grep -v -x "$main" | head -n 1 || true
}

# The newest visible window whose title matches PATTERN (an extended regular expression),
# waiting up to SECONDS (default 10).
e2e_window_named() {
  local pattern=$1 seconds=${2:-10} wid _
  for _ in $(seq $((seconds * 10))); do
    if [[ $E2E_WM == sway ]]; then
      wid=$(e2e_sway_views | awk -F'\t' -v p="$pattern" '$13 ~ p { id = $1 } END { print id }')
    else
      wid=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | tail -n 1 || true)
    fi
    [[ -n $wid ]] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  return 1
}

# No window may ask for attention by itself: under sway, a window marked urgent fails the test
# (an X window manager shows no such mark that a script could read as reliably), the game's own
# window too while a dialog of the game has the keyboard (the name dialog after the game-over box).
e2e_check_urgent() {
  [[ $E2E_WM == sway ]] || return 0
  local views
  views=$(e2e_sway_views)
  awk -F'\t' '$3 == 1 { found = 1 } END { exit !found }' <<<"$views" || return 0
  e2e_fail "a window asks for attention (urgent): $(awk -F'\t' '$3 == 1 { print $13 }' <<<"$views" | tr '\n' ' ')${1:+ ($1)}"
}

# Headless weston has no virtual keyboard nor pointer: keys, text and clicks are refused there
# (false, with a line on standard error) and the caller leaves out what they were for.
e2e_no_input() {
  [[ $E2E_WM == weston ]] || return 1
  echo "weston: no keyboard or pointer on the headless seat: $* left out" >&2
}

# xdotool's key names ("alt+F4", "Return", "ctrl+a") as wtype's arguments.
e2e_wtype_keys() {
  local key mods mod
  for key in "$@"; do
    IFS=+ read -r -a mods <<<"$key"
    key=${mods[-1]}
    unset 'mods[-1]'
    for mod in "${mods[@]}"; do printf '%s\n' -M "$mod"; done
    printf '%s\n' -k "$key"
    for mod in "${mods[@]}"; do printf '%s\n' -m "$mod"; done
  done
}

# wtype with ARGS to window WID (or to whatever has the focus when WID is empty), focused first
# when it is not. (The seat's lasting keyboard, made at sway's start, is why a new wtype
# keyboard's keys reach a window that already has the focus.)
e2e_wtype_to() {
  local wid=$1
  shift
  if [[ -n $wid ]] && ! e2e_sway_views | awk -F'\t' -v id="$wid" '$1 == id && $4 == 1 { f = 1 } END { exit !f }'; then
    swaymsg "[con_id=$wid] focus" >/dev/null 2>&1 || true
  fi
  wtype "$@" || true
}

# Keys to a window, focused first (a bare X server focuses nothing by itself). Each key is done
# when it returns; what it causes is for the caller to wait for.
e2e_key() {
  local wid=$1
  shift
  e2e_no_input "keys $*" && return 1
  if [[ $E2E_WM == sway ]]; then
    e2e_sway_keys "$wid" "$@"
    return 0
  fi
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool key --delay 60 "$@"
}

# Under sway: keys by wtype to window WID (empty: wherever the keyboard is), then no window may
# ask for attention.
e2e_sway_keys() {
  local wid=$1 args
  shift
  mapfile -t args < <(e2e_wtype_keys "$@")
  e2e_wtype_to "$wid" -d 60 "${args[@]}"
  e2e_check_urgent "after $*"
}

# Keys to a window that may not keep the focus: the owner of an open modal dialog, whose focus a
# window manager hands straight back to the dialog, as it does for a player's click. Focused
# without waiting for the focus to arrive (it may never), then the keys go wherever it is.
e2e_key_behind() {
  local wid=$1
  shift
  if [[ $E2E_WM == sway || $E2E_WM == weston ]]; then
    e2e_key "$wid" "$@"
    return
  fi
  xdotool windowfocus "$wid" 2>/dev/null || true
  xdotool key --delay 60 "$@"
}

# Keys to whatever window has the keyboard now (a menu's pop-up, a dialog the game opened).
e2e_key_here() {
  e2e_no_input "keys $*" && return 1
  if [[ $E2E_WM == sway ]]; then
    e2e_sway_keys "" "$@"
  else
    xdotool key --delay 60 "$@"
  fi
}

# A menu's item by its mnemonics: ALT_KEY opens the pop-up ("alt+s"), ITEM_KEY chooses in it.
# Under sway the pop-up is no window of the tree to wait for: one wtype gives both keys, which
# the game takes in order (the pop-up opens on the first).
e2e_menu_key() {
  local wid=$1 open=$2 item=$3
  e2e_no_input "keys $open $item" && return 1
  if [[ $E2E_WM == sway ]]; then
    local first second
    mapfile -t first < <(e2e_wtype_keys "$open")
    mapfile -t second < <(e2e_wtype_keys "$item")
    e2e_wtype_to "$wid" -d 60 "${first[@]}" "${second[@]}"
    e2e_check_urgent "after $open $item"
  else
    e2e_key "$wid" "$open" "$item"
  fi
}

# TEXT typed into window WID (empty: to whatever has the keyboard).
e2e_type() {
  local wid=$1 text=$2
  e2e_no_input "typing" && return 1
  if [[ $E2E_WM == sway ]]; then
    e2e_wtype_to "$wid" -d 30 -- "$text"
    e2e_check_urgent "after typing $text"
  else
    [[ -z $wid ]] || xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool type --delay 40 "$text"
  fi
}

# A click with BUTTON (default 1; 4 and 5 turn the wheel) at X, Y of a window's client area, in
# screen pixels, COUNT times (default 1). False where there is no pointer (sway).
e2e_click() {
  local wid=$1 x=$2 y=$3 button=${4:-1} count=${5:-1} cx cy _
  e2e_no_input "a click" && return 1
  if [[ $E2E_WM == sway ]]; then
    # A headless sway's seat has no pointer (only wtype's keyboard while it runs): nothing to
    # click with. The caller skips what the click was for.
    echo "sway: no pointer on the headless seat: click skipped" >&2
    return 1
  fi
  read -r cx cy _ _ <<<"$(e2e_client_geometry "$wid")"
  xdotool mousemove --sync $((cx + x)) $((cy + y)) click --repeat "$count" --delay 80 "$button"
}

# Moves a top-level window's outer corner to X, Y (screen pixels) as the desktop does.
e2e_move() {
  if [[ $E2E_WM == sway ]]; then
    swaymsg "[con_id=$1] move position $(($2 / E2E_SCALE)) $(($3 / E2E_SCALE))" >/dev/null
  else
    xdotool windowmove "$1" "$2" "$3"
  fi
}

# Waits up to SECONDS (default 10) for a process to end; false when it is still running.
e2e_wait_gone() {
  local pid=$1 seconds=${2:-10} _
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# A window's own rectangle on the screen, without a frame: "x y w h". (xdotool's geometry adds
# the frame's offset a second time once a window manager has reparented the window.)
e2e_client_geometry() {
  if [[ $E2E_WM == sway ]]; then
    e2e_sway_views | awk -F'\t' -v id="$1" '$1 == id { print $5, $6, $7, $8 }'
    return 0
  fi
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# The outer rectangle of a top-level window as the window manager framed it: "x y w h".
e2e_outer_geometry() {
  if [[ $E2E_WM == sway ]]; then
    e2e_sway_views | awk -F'\t' -v id="$1" '$1 == id { print $9, $10, $11, $12 }'
    return 0
  fi
  local wid=$1 frame X Y WIDTH HEIGHT
  frame=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  read -r X Y WIDTH HEIGHT <<<"$(e2e_client_geometry "$wid")"
  local l=0 r=0 t=0 b=0
  if [[ -n $frame ]]; then IFS=, read -r l r t b <<<"$frame"; fi
  echo "$((X - l)) $((Y - t)) $((WIDTH + l + r)) $((HEIGHT + t + b))"
}

# xdotool types a letter the keymap lacks by mapping it to a spare key for a moment, and a
# program may read the keymap only after that moment has passed: the letter is lost (seen for
# umlauts under load and under openbox). This puts the German letters on unused function keys for
# good. Call it while a program of the test is connected: the X server resets its keymap when its
# last client leaves.
e2e_keymap_with_umlauts() {
  [[ $E2E_WM != sway ]] || return 0   # wtype brings every letter in its own keymap
  command -v xkbcomp >/dev/null || return 0
  xkbcomp -w 0 "$DISPLAY" "$root/keymap.xkb" 2>/dev/null || return 0
  awk '/^xkb_symbols/ { s = 1 }
       s && /^};/ { print "    key <FK20> { [ adiaeresis, Adiaeresis ] };";
                    print "    key <FK21> { [ odiaeresis, Odiaeresis ] };";
                    print "    key <FK22> { [ udiaeresis, Udiaeresis ] };";
                    print "    key <FK23> { [ ssharp, ssharp ] };"; s = 0 }
       { print }' "$root/keymap.xkb" >"$root/keymap-umlauts.xkb"
  xkbcomp -w 0 "$root/keymap-umlauts.xkb" "$DISPLAY" 2>/dev/null || return 1
  xkbcomp -w 0 "$DISPLAY" "$root/keymap-now.xkb" 2>/dev/null || return 1
  grep -q 'odiaeresis' "$root/keymap-now.xkb" || return 1
  sleep 0.3
}
