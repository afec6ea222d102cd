#!/usr/bin/python3
# Checks a recording of the null sink's monitor (raw s16le mono at 22050 Hz) against the sounds
# played: the loud stretches ("bursts") in it, in 10 ms windows.
#   sound_check.py bursts REC              prints the number of bursts
#   sound_check.py schedule REC PLAYED DIR every play in PLAYED ("MS ID" lines, as sound_player
#                                          prints them) heard at its time, for as long as the
#                                          sound in DIR lasts or until the next play cuts it
#   sound_check.py tail REC PLAYED DIR MS  the same for the plays from MS on, against the end of
#                                          the recording (what came before may be broken off)
# Prints what does not match and exits 1 then.
# SPDX-License-Identifier: GPL-3.0-or-later
import array
import sys
import wave

RATE = 22050
WINDOW = RATE // 100  # 10 ms
LOUD = 1000           # of 32767
MERGE = 4             # windows: quieter gaps this short are inside one sound
TOLERANCE = 8         # windows: how far a start or end may lie from where it is due (scheduling, the monitor)

SOUNDS = {119: "new_piece.wav", 120: "blocked.wav", 121: "mutant_gone.wav"}


def loud_windows(samples, rate, channels, width):
    """Whether each 10 ms window holds a sample above LOUD."""
    per = rate // 100 * channels
    out = []
    for i in range(0, len(samples), per):
        chunk = samples[i:i + per]
        if width == 1:
            peak = max((abs(s - 128) * 256 for s in chunk), default=0)
        else:
            peak = max((abs(s) for s in chunk), default=0)
        out.append(peak > LOUD)
    return out


def bursts(loud):
    """(start, end) window indices of loud stretches, short quiet gaps merged."""
    found = []
    for i, on in enumerate(loud):
        if not on:
            continue
        if found and i - found[-1][1] <= MERGE:
            found[-1][1] = i + 1
        else:
            found.append([i, i + 1])
    return [tuple(b) for b in found if b[1] - b[0] >= 2]


def recording(path):
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 2 * 2])
    return bursts(loud_windows(samples, RATE, 1, 2))


def sound_span(path):
    """The loud part of a sound file, in windows from its start."""
    with wave.open(path) as w:
        frames = w.readframes(w.getnframes())
        width, channels, rate = w.getsampwidth(), w.getnchannels(), w.getframerate()
    samples = array.array("B" if width == 1 else "h")
    samples.frombytes(frames)
    loud = loud_windows(samples, rate, channels, width)
    on = [i for i, x in enumerate(loud) if x]
    return on[0], on[-1] + 1


def expected(played, sound_dir):
    spans = {k: sound_span(f"{sound_dir}/{v}") for k, v in SOUNDS.items()}
    due = []
    for n, (ms, sid) in enumerate(played):
        if sid not in spans:
            continue
        at = ms // 10
        start, end = at + spans[sid][0], at + spans[sid][1]
        if n + 1 < len(played):
            end = min(end, played[n + 1][0] // 10)  # the next play cuts it off
        if due and start - due[-1][1] <= MERGE:
            due[-1][1] = max(due[-1][1], end)   # follows without a gap: one burst
            due[-1][2] += 1
        else:
            due.append([start, end, 1])
    return due


def check_schedule(rec, played_path, sound_dir, from_ms=None):
    played = [tuple(map(int, line.split())) for line in open(played_path) if line.strip()]
    if from_ms is not None:
        played = [p for p in played if p[0] >= from_ms]
    due = expected(played, sound_dir)
    got = recording(rec)
    if from_ms is not None:
        got = got[-len(due):] if due else []
    problems = []
    if not got:
        print(f"nothing heard of {len(played)} plays")
        return 1
    offset = got[0][0] - due[0][0]  # the recording started before the first play
    for n, (start, end, plays) in enumerate(due):
        match = [b for b in got if abs(b[0] - offset - start) <= TOLERANCE]
        what = f"burst {n + 1} ({plays} play(s) from {start * 10} ms, due to end at {end * 10} ms)"
        if not match:
            problems.append(f"{what}: not heard")
        elif abs(match[0][1] - offset - end) > TOLERANCE:
            problems.append(f"{what}: heard until {(match[0][1] - offset) * 10} ms")
    extra = len(got) - len(due)
    if extra > 0:
        problems.append(f"{extra} burst(s) more than played")
    for p in problems:
        print(p)
    print(f"{len(played)} plays, {len(due)} bursts due, {len(got)} heard, {len(problems)} problems")
    return 1 if problems else 0


def main():
    if sys.argv[1] == "bursts":
        print(len(recording(sys.argv[2])))
        return 0
    if sys.argv[1] == "tail":
        return check_schedule(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]))
    return check_schedule(sys.argv[2], sys.argv[3], sys.argv[4])


sys.exit(main())
