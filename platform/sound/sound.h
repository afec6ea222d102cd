#pragma once
// Sounds played asynchronously from WAV files (8- or 16-bit PCM).
//
// A new sound cuts off the one still playing. Without an audio device, or for a file that is
// missing or unreadable, nothing is heard and nothing is reported; no call ever waits for the
// sound or the sound server. Both calls belong to the GUI thread.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string_view>

// source: a resource as "qrc:/sounds/x.wav" or ":/sounds/x.wav", a "file:" URL or a file path.
void play_wave(std::string_view source);
// Silences whatever is playing.
void stop_waves();
