#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the game's three sounds as RIFF files of 8-bit PCM.

Run by hand from the repository root after changing a sound, and commit its output:

    python3 tools/make_sounds.py

Writes resources/sounds/new_piece.wav (mono, 22050 Hz, 5163 sample bytes), blocked.wav
(stereo, 44100 Hz, 9568 sample bytes) and mutant_gone.wav (mono, 11025 Hz, 6355 sample
bytes). The sample counts are fixed: the game's resources have always had these sizes. The
output is the same on every run (the noise comes from a fixed-seed generator).
"""

import math
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "resources", "sounds")


class Noise:
    """A small linear congruential generator, so the files never change between runs."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def envelope(t, attack, decay):
    """Rises in `attack` seconds, then falls exponentially with time constant `decay`."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def new_piece(n, rate):
    """A soft rising blip: a short upward glide that settles on a fifth above."""
    out = []
    phase = 0.0
    for i in range(n):
        t = i / rate
        glide = min(t / 0.045, 1.0)
        freq = 660.0 + (990.0 - 660.0) * (glide * (2 - glide))
        phase += 2 * math.pi * freq / rate
        tone = math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.08 * math.sin(3 * phase)
        fade_out = min(1.0, (n - i) / (0.02 * rate))
        out.append(0.55 * tone / 1.33 * envelope(t, 0.004, 0.07) * fade_out)
    return out


def blocked(n, rate):
    """A dull thud with a short buzz: a falling low tone, a rough overtone and a puff of noise."""
    noise = Noise(97)
    out = []
    phase = 0.0
    buzz_phase = 0.0
    smooth = 0.0
    for i in range(n):
        t = i / rate
        freq = 150.0 - 70.0 * min(t / 0.08, 1.0)
        phase += 2 * math.pi * freq / rate
        buzz_phase += 2 * math.pi * 2 * freq / rate
        body = math.sin(phase)
        buzz = max(-0.6, min(0.6, 1.8 * math.sin(buzz_phase))) * 0.35
        smooth += 0.08 * (noise.next() - smooth)  # low-passed noise: a muffled knock
        knock = smooth * 2.5 * math.exp(-t / 0.012)
        fade_out = min(1.0, (n - i) / (0.012 * rate))
        out.append(0.8 * (body + buzz + knock) / 1.6 * envelope(t, 0.002, 0.045) * fade_out)
    return out


def mutant_gone(n, rate):
    """A bright two-note chime, E6 then B6, with bell-like partials below the Nyquist limit."""
    notes = [(0.0, 1318.5, [(1, 1.0), (2, 0.35), (3, 0.12)]), (0.085, 1975.5, [(1, 1.0), (2, 0.25)])]
    out = []
    for i in range(n):
        t = i / rate
        value = 0.0
        for start, freq, partials in notes:
            if t < start:
                continue
            local = t - start
            for k, amp in partials:
                if freq * k < rate / 2 * 0.9:
                    value += amp * math.sin(2 * math.pi * freq * k * local) * envelope(local, 0.002, 0.16 / k)
        fade_out = min(1.0, (n - i) / (0.03 * rate))
        out.append(0.42 * value * fade_out)
    return out


def to_bytes(samples):
    data = bytearray()
    for x in samples:
        data.append(max(0, min(255, 128 + int(round(127 * x)))))
    return bytes(data)


def write_wave(path, channels, rate, data):
    pad = b"\0" if len(data) % 2 else b""  # RIFF chunks are padded to an even length
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels, channels, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data + pad
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_wave(os.path.join(OUT, "new_piece.wav"), 1, 22050, to_bytes(new_piece(5163, 22050)))

    frames = 9568 // 2
    left = blocked(frames, 44100)
    right = [0.92 * x for x in left[:3]] + [0.92 * x for x in left[:-3]]  # a hair later, softer
    stereo = [v for pair in zip(left, right) for v in pair]
    write_wave(os.path.join(OUT, "blocked.wav"), 2, 44100, to_bytes(stereo))

    write_wave(os.path.join(OUT, "mutant_gone.wav"), 1, 11025, to_bytes(mutant_gone(6355, 11025)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
