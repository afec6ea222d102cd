# A sound server of the script's own, headless, with a null sink "out" whose monitor records
# what the programs play; for the sound end-to-end test and the sound benchmark. Source it after
# lib.sh's e2e_init (it uses $root, XDG_RUNTIME_DIR and e2e_track).
#   snd_start pulseaudio|pipewire   a real PulseAudio server, or PipeWire with its PulseAudio
#                                   service (and a session bus of its own); the null sink is the
#                                   default sink. False when it does not come up within 10 s.
#   snd_record FILE / snd_record_stop   records the monitor as raw s16le mono at 22050 Hz;
#                                   returns once the recording really runs.
#   snd_stop                        ends the server (and its helpers).
# $snd_pids: the server's processes, the main one first. Under sway as root the PulseAudio server
# runs as the test's user, like the game, and so do the script's own clients (snd_as); the
# server takes any local client: a test has no session to share a cookie.
# SPDX-License-Identifier: GPL-3.0-or-later

snd_pids=()

# A client of the server, as the user it runs as (libpulse refuses a runtime directory of another
# user's).
snd_as() {
  if [[ -n ${e2e_uid:-} ]]; then
    setpriv --reuid="$e2e_uid" --regid="$e2e_gid" --clear-groups -- "$@"
  else
    "$@"
  fi
}
pactl() { snd_as "$(type -P pactl)" "$@"; }

snd_ready() { pactl info >/dev/null 2>&1 && pactl list short sinks 2>/dev/null | grep -q '^[0-9]*[[:space:]]out[[:space:]]'; }

snd_start() {
  snd_kind=$1
  local log=$root/$1.log _
  snd_pids=()
  if [[ $1 == pulseaudio ]]; then
    # As the display's user (under sway as root, the test's user), as a desktop's server runs.
    e2e_run pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
      --load="module-null-sink sink_name=out" --load="module-native-protocol-unix auth-anonymous=1" >>"$log" 2>&1 &
    snd_pids+=($!)
    e2e_track "$!"
  else
    # PipeWire's session manager needs a session bus: the test's own, as a desktop's.
    [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]] || { echo "no session bus for PipeWire" >&2; return 1; }
    pipewire >>"$log" 2>&1 &
    snd_pids+=($!)
    e2e_track "$!"
    wireplumber >>"$log" 2>&1 &
    snd_pids+=($!)
    e2e_track "$!"
    pipewire-pulse >>"$log" 2>&1 &
    snd_pids+=($!)
    e2e_track "$!"
    e2e_wait_for 10 pactl info >/dev/null 2>&1 || return 1
    pactl load-module module-null-sink sink_name=out >/dev/null
  fi
  e2e_wait_for 10 snd_ready || return 1
  pactl set-default-sink out
}

snd_stop() {
  local pid
  for pid in "${snd_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${snd_pids[@]}"; do wait "$pid" 2>/dev/null || true; e2e_forget "$pid"; done
  snd_pids=()
}

snd_recording_runs() { [[ $(stat -c %s "$snd_rec_file" 2>/dev/null || echo 0) -ge 22050 ]]; }

# A fresh recording only counts once data flows: the first half second is silence from before
# anything plays.
snd_record() {
  snd_rec_file=$1
  : >"$1"
  snd_as parec --latency-msec=20 -d out.monitor --raw --format=s16le --rate=22050 --channels=1 >"$1" 2>>"$root/parec.log" &
  snd_rec_pid=$!
  e2e_track "$snd_rec_pid"
  e2e_wait_for 10 snd_recording_runs
}

snd_record_stop() {
  sleep 0.3   # what was played last reaches the monitor
  kill "$snd_rec_pid" 2>/dev/null || true
  wait "$snd_rec_pid" 2>/dev/null || true
  e2e_forget "$snd_rec_pid"
}
