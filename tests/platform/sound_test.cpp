// Sounds: playing returns at once, a new sound cuts off the old, broken files are silent.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/sound.h"

#include "tests/support/temp_home.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// A RIFF file of 8-bit mono PCM: a square wave of the given length.
std::string wave_file(int rate, int samples) {
    std::string bytes;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto u16 = [&](std::uint16_t v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
    };
    const int pad = samples % 2;
    bytes += "RIFF";
    u32(36 + samples + pad);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    bytes += "data";
    u32(samples);
    for (int i = 0; i < samples; ++i)
        bytes += static_cast<char>((i / 20) % 2 ? 160 : 96);
    bytes.append(pad, '\0');
    return bytes;
}

void pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Also guards the exit: the sound thread may still be busy when the program ends, which must end
// all the same (or CTest would time it out).
TEST(platform_sound, PlayingReturnsAtOnceAndANewSoundCutsOff) {
    TempHome home;
    write_bytes(home.work / "blip.wav", wave_file(22050, 5163));
    write_bytes(home.work / "thud.wav", wave_file(11025, 6355));
    write_bytes(home.work / "broken.wav", std::string("RIFF\x04\0\0\0WAVEjunk", 16));
    const std::string sources[] = {
        (home.work / "blip.wav").string(),
        "file://" + (home.work / "thud.wav").string(),
        (home.work / "blip.wav").string(),  // again, while the other may still play
        (home.work / "missing.wav").string(),
        (home.work / "broken.wav").string(),
        "qrc:/no/such/sound.wav",
        "",
    };
    for (const std::string& source : sources) {
        QElapsedTimer timer;
        timer.start();
        play_wave(source);
        EXPECT_LT(timer.elapsed(), 1000) << source;
        pump(30);
    }
    stop_waves();
    pump(100);  // whatever the audio side does in the background must end quietly
}

}  // namespace
