#!/usr/bin/env bash
# Every sound a player is due is heard, through a real PulseAudio server and through PipeWire
# with its PulseAudio service, each headless with a null sink recorded at its monitor.
# Without a window manager (bare): under each server, 70 plays of the three sounds, many cut
# off by the next, each heard at its time and for as long as it is due; under PulseAudio, the
# server frozen (SIGSTOP) for three seconds and, apart from that, killed and started again while
# sounds play: no play call waits, and sound comes back; without a server, every sound reaches
# ALSA's default device. Every variant plays the game itself,
# New Game and a drop every 1.5 s sixteen times, on the largest board, and hears every new
# piece (bare and sway under PulseAudio, openbox under PipeWire).
# Usage: sound_e2e.sh KREISLA_BINARY SOUND_PLAYER
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/sound_lib.sh"
game=$(realpath "$1")
player=$(realpath "$2")
sounds=$(realpath "$here/../../resources/sounds")
check=$here/sound_check.py
e2e_require pactl parec python3
e2e_init

# A block of ten plays, every sound alone and each cutting off another; seven of them.
schedule() {
  local i p
  for i in 0 1 2 3 4 5 6; do
    for p in "0 119" "400 120" "700 121" "1450 119" "1900 121" "2050 119" "2600 119" "2700 120" \
      "3100 120" "3160 121"; do
      set -- $p
      echo "$((i * 3900 + $1)) $2"
    done
  done
}
# COUNT plays 700 ms apart, the three sounds in turn, each ending before the next.
steady() { local i; for i in $(seq 0 $(($1 - 1))); do echo "$((i * 700)) $((119 + i % 3))"; done; }

# Milliseconds since the player started.
since_start() { echo $((($(date +%s%N) - player_started) / 1000000)); }

# The slowest play call of a sound_player run, in ms, from its standard error.
slowest_ms() { sed -n 's/^slowest play call: \([0-9]*\) us$/\1/p' "$1" | awk '{print int($1 / 1000)}'; }

every_play_heard() {
  snd_record "$root/rec.raw" || { e2e_fail "$snd_kind: the recording does not start"; return; }
  schedule | "$player" >"$root/played.txt" 2>"$root/player.err"
  snd_record_stop
  local out
  out=$(python3 "$check" schedule "$root/rec.raw" "$root/played.txt" "$sounds") ||
    e2e_fail "$snd_kind: not every play heard: $out"
  echo "$snd_kind: $(echo "$out" | tail -n 1)"
}

# Runs the player on 16 steady plays in the background; $player_pid, $player_started (ns).
steady_in_background() {
  player_started=$(date +%s%N)
  steady 16 | "$player" >"$root/played.txt" 2>"$root/player.err" &
  player_pid=$!
  e2e_track "$player_pid"
}

player_ends_in_time() {
  e2e_wait_gone "$player_pid" 20 || e2e_fail "$1: the player did not end within 15 s of its last sound"
  wait "$player_pid" || e2e_fail "$1: the player failed: $(tail -n 3 "$root/player.err")"
  e2e_forget "$player_pid"
  local ms
  ms=$(slowest_ms "$root/player.err")
  [[ -n $ms && $ms -lt 100 ]] || e2e_fail "$1: a play call took ${ms:-?} ms"
}

server_frozen() {
  local server=${snd_pids[0]}
  snd_record "$root/rec.raw" || { e2e_fail "frozen: the recording does not start"; return; }
  steady_in_background
  sleep 1.5
  kill -STOP "$server"
  sleep 3
  kill -CONT "$server"
  local went_on
  went_on=$(since_start)
  player_ends_in_time "a frozen server"
  snd_record_stop
  # The plays from half a second after the server went on are heard, each whole at its time.
  local out
  out=$(python3 "$check" tail "$root/rec.raw" "$root/played.txt" "$sounds" $((went_on + 500))) ||
    e2e_fail "frozen: not every play heard after the server went on: $out"
  echo "frozen server, the plays after it went on: $(echo "$out" | tail -n 1)"
}

server_restarted() {
  snd_record "$root/rec1.raw" || { e2e_fail "restart: the recording does not start"; return; }
  steady_in_background
  sleep 1.5
  kill -KILL "${snd_pids[@]}"
  for pid in "${snd_pids[@]}"; do wait "$pid" 2>/dev/null || true; e2e_forget "$pid"; done
  snd_record_stop
  sleep 1
  snd_start "$snd_kind" || { e2e_fail "restart: the server does not come back"; return; }
  local back recording
  back=$(since_start)
  snd_record "$root/rec2.raw" || { e2e_fail "restart: the recording does not start"; return; }
  recording=$(since_start)
  player_ends_in_time "a server killed and started again"
  snd_record_stop
  # After a failed attempt a second of silence, then the next play finds the new server: every
  # play from then on that the recording can hear is heard.
  local out from=$((back + 1500))
  ((from > recording)) || from=$recording
  out=$(python3 "$check" tail "$root/rec2.raw" "$root/played.txt" "$sounds" $((from + 100))) ||
    e2e_fail "restart: not every play heard after the restart: $out"
  echo "restarted server, the plays after it was back: $(echo "$out" | tail -n 1)"
}

# The game as a player plays it, on the largest board: New Game, then Space every 1.5 s; each
# new piece is heard (or the sound of mutants gone that stands for it). A game that ends is
# started again; a table of high results keeps a name dialog out of the way.
# A desktop without a sound server: ALSA's default device, here a file behind a null device, gets
# every sound whole.
alsa_heard() {
  local out=$root/alsa.raw
  printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' "$out" >"$HOME/.asoundrc"
  printf '0 119\n700 120\n1400 121\n' | "$player" >/dev/null 2>"$root/player.err" ||
    e2e_fail "alsa: the player failed: $(tail -n 3 "$root/player.err")"
  rm -f "$HOME/.asoundrc"
  local got due
  got=$(stat -c %s "$out" 2>/dev/null || echo 0)
  # 16-bit stereo at 44.1 kHz; the device's last part-filled period may stay unwritten.
  due=$(python3 -c "import wave, sys
print(sum(int(w.getnframes() * 44100 / w.getframerate()) * 4
          for w in (wave.open(sys.argv[1] + '/' + n) for n in ('new_piece.wav', 'blocked.wav', 'mutant_gone.wav'))))" "$sounds")
  ((got * 10 >= due * 9 && got <= due)) || e2e_fail "alsa: $got bytes reached the device, $due due"
  echo "alsa: $got bytes of $due reached the device"
}

box_gone() { [[ -z $(e2e_other_window_now "$game_pid" "$wid") ]]; }

game_heard() {
  local i box due=0 overs=0
  for i in $(seq 1 10); do printf '%-30s%020d%03d\r\n' "High $i" 99999 9; done >"$root/work/highs.kla"
  mkdir -p "$(dirname "$e2e_reg")"
  printf '[Software\\Brimtide\\Kreisla97]\n"Options"="00001,00003,00041,00001,00005"\n' >"$e2e_reg"
  snd_record "$root/rec.raw" || { e2e_fail "game: the recording does not start"; return; }
  e2e_start_game
  e2e_key "$wid" F2
  due=1
  for i in $(seq 16); do
    sleep 1.5
    box=$(e2e_other_window_now "$game_pid" "$wid")
    if [[ -n $box ]]; then
      # Game over: the drop before brought no new piece.
      overs=$((overs + 1))
      due=$((due - 1))
      e2e_key "$box" Return
      e2e_wait_for 5 box_gone || e2e_fail "game ($snd_kind): the game-over box stays open"
      e2e_key "$wid" F2
    else
      e2e_key "$wid" space
    fi
    due=$((due + 1))
  done
  sleep 1
  e2e_shot game-played
  snd_record_stop
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  e2e_forget "$game_pid"
  local heard
  heard=$(python3 "$check" bursts "$root/rec.raw")
  # A landing that ends the game may still play the sound of mutants gone: one more per end.
  ((heard >= due && heard <= due + overs)) ||
    e2e_fail "game ($snd_kind): $heard sounds heard, $due due ($overs game(s) over)"
  echo "game ($snd_kind): $heard sounds heard, $due due ($overs game(s) over)"
  if grep -qi 'pulse\|alsa\|audio\|sound' "$root/game.log"; then
    e2e_fail "game ($snd_kind): sound lines in the game's output: $(grep -i 'pulse\|alsa\|audio\|sound' "$root/game.log" | head -n 3)"
  fi
}

if [[ $E2E_WM == bare ]]; then
  e2e_require pulseaudio pipewire wireplumber pipewire-pulse
  for kind in pulseaudio pipewire; do
    snd_start "$kind" || e2e_stop "$kind does not start: $(tail -n 5 "$root/$kind.log")"
    every_play_heard
    if [[ $kind == pulseaudio ]]; then
      server_frozen
      server_restarted
    fi
    snd_stop
  done
  alsa_heard
  game_kind=pulseaudio
elif [[ $E2E_WM == openbox ]]; then
  e2e_require pipewire wireplumber pipewire-pulse
  game_kind=pipewire
else
  e2e_require pulseaudio
  game_kind=pulseaudio
fi

e2e_start_display
snd_start "$game_kind" || e2e_stop "$game_kind does not start: $(tail -n 5 "$root/$game_kind.log")"
game_heard
snd_stop
e2e_finish sound_e2e
