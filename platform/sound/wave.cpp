// Reads the chunks of a RIFF WAVE file and converts its PCM to 16-bit stereo at the output rate.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/wave.h"

#include <algorithm>
#include <cstddef>

namespace {

// Walks the RIFF chunks from byte 12 until the first data chunk, keeping the latest format seen on
// the way, then resamples that data to the output rate. The walk only takes views into the
// caller's bytes; samples are decoded one by one while the output is built. The byte readers check
// no bounds, so their callers must ensure the bytes exist.
std::uint32_t u32_at(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8U |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16U |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24U;
}

std::uint16_t u16_at(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8U);
}

struct Format {
    unsigned channels = 0;
    unsigned rate = 0;
    unsigned bits = 0;
};

// One sample of channel c of frame i, as signed 16 bits.
std::int16_t sample(std::string_view data, const Format& f, std::size_t i, unsigned c) {
    const std::size_t bytes = f.bits / 8;
    const std::size_t at = (i * f.channels + c) * bytes;
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    if (f.bits == 8)
        return static_cast<std::int16_t>((static_cast<int>(static_cast<unsigned char>(data[at])) - 128) * 256);
    return static_cast<std::int16_t>(u16_at(data, at));
}

}  // namespace

std::optional<std::vector<std::int16_t>> decode_wave(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<Format> format;
    std::string_view data;
    bool have_data = false;
    for (std::size_t at = 12; at + 8 <= bytes.size() && !have_data;) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = u32_at(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whatever
        // size the chunk claims.
        const std::size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt ") {
            if (available < 16)
                return std::nullopt;
            if (u16_at(bytes, body) != 1)  // PCM only
                return std::nullopt;
            Format f{u16_at(bytes, body + 2), u32_at(bytes, body + 4), u16_at(bytes, body + 14)};
            if (f.channels < 1 || f.channels > 2 || f.rate < 1000 || f.rate > 192000 ||
                (f.bits != 8 && f.bits != 16))
                return std::nullopt;
            format = f;
        } else if (id == "data") {
            data = bytes.substr(body, available);
            have_data = true;
        }
        if (size > bytes.size() - body)
            break;
        at = body + size + (size & 1U);  // chunks are padded to an even length
    }
    // The walk ends at the data chunk, so a format chunk placed after it does not count.
    if (!format || !have_data)
        return std::nullopt;

    const Format f = *format;
    // Division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames. With no
    // frames the loop below never runs, so frames - 1 cannot wrap, and the result is an empty
    // vector, not nullopt.
    const std::size_t frames = data.size() / (std::size_t{f.channels} * (f.bits / 8));
    // Linear interpolation between the file's frames, in fixed point: the rates of short desktop
    // sounds (11025, 22050, 44100) need nothing finer.
    const std::size_t out_frames =
        static_cast<std::size_t>(static_cast<unsigned long long>(frames) * wave_output_rate / f.rate);
    std::vector<std::int16_t> out;
    out.reserve(out_frames * wave_output_channels);
    for (std::size_t o = 0; o < out_frames; ++o) {
        // The position has 16 fraction bits. At 22050 Hz, output frame 3 gives 98304, which is
        // 1.5: i is 1 and frac 32768.
        const unsigned long long pos = static_cast<unsigned long long>(o) * f.rate * 65536ULL / wave_output_rate;
        const std::size_t i = static_cast<std::size_t>(pos >> 16U);
        const auto frac = static_cast<int>(pos & 0xFFFFU);
        // The last frame has no successor, so it is blended with itself.
        const std::size_t j = std::min(i + 1, frames - 1);
        for (unsigned c = 0; c < wave_output_channels; ++c) {
            const unsigned from = f.channels == 1 ? 0 : c;
            const int a = sample(data, f, i, from);
            const int b = sample(data, f, j, from);
            // The product can exceed 32 bits when neighbours lie far apart, hence long long. The
            // result stays between a and b, so it fits 16 bits.
            out.push_back(static_cast<std::int16_t>(a + static_cast<long long>(b - a) * frac / 65536));
        }
    }
    return out;
}
