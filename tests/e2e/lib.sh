# Shared start-up of the end-to-end scripts: an isolated home, an X server of our own (it picks
# its display number itself), optionally a window manager, screenshots, and the cleanup of
# everything a script started. Source it, then call e2e_init and e2e_start_display.
#
# E2E_WM=openbox runs the script under openbox, which frames windows as a desktop does;
# E2E_WM=bare (the default) leaves the X server without a window manager. CTest registers every
# script once for each (tests/e2e/CMakeLists.txt). E2E_SHOTS names a folder for screenshots.
#
# After e2e_init: $root (a fresh temporary directory, removed at exit), HOME, XDG_CONFIG_HOME,
# XDG_DATA_HOME and XDG_RUNTIME_DIR inside it, $root/work as the working directory, and $e2e_reg,
# the settings store the game writes.

E2E_WM=${E2E_WM:-bare}
e2e_pids=()

e2e_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

e2e_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${e2e_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  [[ -n ${root:-} ]] && rm -rf "$root"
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

e2e_init() {
  e2e_require Xvfb xdotool xdpyinfo import
  [[ $E2E_WM == bare ]] || e2e_require "$E2E_WM" xprop xwininfo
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
  cd "$root/work"
}

e2e_fail() {
  echo "FAIL ($E2E_WM): $*" >&2
  e2e_shot failure 2>/dev/null || true
  exit 1
}

# A screenshot of the whole screen into E2E_SHOTS (nothing when it is not set).
e2e_shot() {
  [[ -n ${E2E_SHOTS:-} ]] || return 0
  import -window root "$E2E_SHOTS/$E2E_WM-$1.png"
}

# The X server, SCREEN as Xvfb takes it (default 1024x768x24), then the window manager when asked.
e2e_start_display() {
  local screen=${1:-1024x768x24} pid attempt number _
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
  [[ -s $root/display ]] || e2e_fail "Xvfb did not start: $(cat "$root/xvfb.log")"
  xdpyinfo >/dev/null 2>&1 || e2e_fail "the X server on ${DISPLAY:-?} does not answer: $(cat "$root/xvfb.log")"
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
        e2e_fail "openbox did not start: $(cat "$root/wm.log")"
      ;;
    *) e2e_fail "unknown window manager $E2E_WM" ;;
  esac
}

# The first visible window of a process, waiting up to SECONDS (default 20) for it.
e2e_window_of() {
  local pid=$1 seconds=${2:-20} wid _
  for _ in $(seq $((seconds * 10))); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [[ -n $wid ]] && { echo "$wid"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# The newest visible window whose title matches PATTERN, waiting up to SECONDS (default 10).
e2e_window_named() {
  local pattern=$1 seconds=${2:-10} wid _
  for _ in $(seq $((seconds * 10))); do
    wid=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | tail -n 1 || true)
    [[ -n $wid ]] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  return 1
}

# Keys to a window, focused first (a bare X server focuses nothing by itself).
e2e_key() {
  local wid=$1
  shift
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool key --delay 60 "$@"
  sleep 0.2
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
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# The outer rectangle of a top-level window as the window manager framed it: "x y w h".
e2e_outer_geometry() {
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
