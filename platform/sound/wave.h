#pragma once
// Reads a RIFF WAVE file of 8- or 16-bit PCM (mono or stereo, any common rate) into the one
// format the sound output plays: signed 16-bit stereo at 44100 Hz, interleaved.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

inline constexpr int wave_output_rate = 44100;
inline constexpr int wave_output_channels = 2;

// The samples (left, right, left, ...), or nothing for bytes that are not such a file: another
// encoding, a missing format or data chunk, a rate or sample size out of range. A data chunk
// cut short by the file's end plays as far as it goes.
std::optional<std::vector<std::int16_t>> decode_wave(std::string_view bytes);
