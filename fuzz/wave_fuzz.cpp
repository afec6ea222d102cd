// Fuzz target: the WAV reader on any bytes, as a damaged sound file could hold them. Whatever
// it returns is whole stereo frames, and no more than the file's bytes can make at the lowest
// rate it takes.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_support.h"
#include "platform/sound/wave.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto samples = decode_wave(std::string_view(reinterpret_cast<const char*>(data), size));
    if (samples) {
        FUZZ_CHECK(samples->size() % 2 == 0);
        FUZZ_CHECK(samples->size() <= size * 2 * (wave_output_rate / 1000 + 1));
    }
    return 0;
}
