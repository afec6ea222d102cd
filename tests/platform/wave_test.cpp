// WAV reading: the PCM the game's sounds use, converted to the output's format, and files that
// are not such sounds refused.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/wave.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

void put16(std::string& b, unsigned v) {
    b += static_cast<char>(v & 0xFFU);
    b += static_cast<char>((v >> 8U) & 0xFFU);
}
void put32(std::string& b, std::uint32_t v) {
    put16(b, v & 0xFFFFU);
    put16(b, v >> 16U);
}

struct Wave {
    unsigned tag = 1, channels = 1, rate = 44100, bits = 8;
    std::string data;
    std::string before_fmt;  // a chunk of another kind first
    bool with_fmt = true, with_data = true;
    std::uint32_t data_size_claimed = 0;  // 0: the real size

    std::string bytes() const {
        std::string body = "WAVE" + before_fmt;
        if (with_fmt) {
            body += "fmt ";
            put32(body, 16);
            put16(body, tag);
            put16(body, channels);
            put32(body, rate);
            put32(body, rate * channels * bits / 8);
            put16(body, channels * bits / 8);
            put16(body, bits);
        }
        if (with_data) {
            body += "data";
            put32(body, data_size_claimed ? data_size_claimed : static_cast<std::uint32_t>(data.size()));
            body += data;
        }
        std::string out = "RIFF";
        put32(out, static_cast<std::uint32_t>(body.size()));
        return out + body;
    }
};

std::string bytes_of(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

TEST(platform_wave, ConvertsToSixteenBitStereoAtTheOutputRate) {
    // 8-bit mono at the output rate: unsigned around 128, each sample on both channels.
    Wave mono8;
    mono8.data = bytes_of({128, 255, 0});
    EXPECT_EQ(decode_wave(mono8.bytes()), (std::vector<std::int16_t>{0, 0, 127 * 256, 127 * 256, -32768, -32768}));

    // 16-bit stereo at the output rate comes through unchanged.
    Wave stereo16;
    stereo16.channels = 2;
    stereo16.bits = 16;
    stereo16.data = bytes_of({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F});
    EXPECT_EQ(decode_wave(stereo16.bytes()), (std::vector<std::int16_t>{1, -1, -32768, 32767}));

    // 11025 Hz lasts as long at 44100 Hz: four output frames per input frame, interpolated.
    Wave slow;
    slow.rate = 11025;
    slow.bits = 16;
    slow.data = bytes_of({0x00, 0x00, 0x00, 0x04});  // 0, then 1024
    const auto out = decode_wave(slow.bytes());
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (std::vector<std::int16_t>{0, 0, 256, 256, 512, 512, 768, 768, 1024, 1024, 1024, 1024, 1024,
                                               1024, 1024, 1024}));
}

TEST(platform_wave, ReadsAroundOtherChunksAndAShortFile) {
    Wave w;
    w.before_fmt = "LIST";
    put32(w.before_fmt, 3);
    w.before_fmt += std::string("abc") + '\0';  // odd size, padded
    w.data = bytes_of({128, 200});
    EXPECT_EQ(decode_wave(w.bytes())->size(), 4U);

    // A data chunk that claims more than the file holds plays what there is.
    w.data_size_claimed = 1000;
    EXPECT_EQ(decode_wave(w.bytes())->size(), 4U);
}

TEST(platform_wave, RefusesWhatIsNoPcmSound) {
    const auto with = [](auto change) {
        Wave w;
        w.data = bytes_of({128, 129});
        change(w);
        return w.bytes();
    };
    const std::string cases[] = {
        "",
        "RIFF",
        "RIFX\x10\0\0\0WAVEfmt ",
        with([](Wave& w) { w.tag = 3; }),       // float
        with([](Wave& w) { w.bits = 24; }),
        with([](Wave& w) { w.channels = 3; }),
        with([](Wave& w) { w.channels = 0; }),
        with([](Wave& w) { w.rate = 0; }),
        with([](Wave& w) { w.with_fmt = false; }),
        with([](Wave& w) { w.with_data = false; }),
        with([](Wave& w) { w.data.clear(); }).substr(0, 30),  // cut inside the format chunk
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(decode_wave(bytes)) << testing::PrintToString(bytes);
}

}  // namespace
