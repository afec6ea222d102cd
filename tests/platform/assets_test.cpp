// The committed sounds and pictures, read from the source tree: formats and sizes as the game's
// resources have always had them, and every one of them listed for the resource system.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/temp_home.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Three parent_path steps lead from tests/platform/assets_test.cpp to platform, tests and the
// source root. The path is fixed at compile time, so the tests need the source tree where it was
// built, and moving this file to another depth changes the number of steps.
const std::filesystem::path resources = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "resources";

// Joins four bytes, lowest first, as RIFF stores its numbers: 2B 14 00 00 gives 0x142B, which is
// 5163. Each byte passes through uint8_t first, because a plain char may be signed and a value
// from 0x80 up would otherwise fill the upper bits with ones. The caller must make sure that at +
// 3 lies inside the string.
std::uint32_t u32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// sample_bytes is the length of the data chunk without its pad byte. It counts bytes and not
// frames: the stereo file's 9568 bytes are 4784 frames of two.
struct WaveCase {
    const char* file;
    int channels;
    std::uint32_t rate;
    std::uint32_t sample_bytes;
};

class Waves : public testing::TestWithParam<WaveCase> {};

TEST_P(Waves, RiffEightBitPcmWithTheExactSampleCount) {
    TempHome home;
    const WaveCase c = GetParam();
    const std::string b = read_bytes(resources / "sounds" / c.file);
    ASSERT_GE(b.size(), 44u) << c.file;
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own eight bytes of tag and length but includes the pad byte.
    // For new_piece.wav the file has 44 + 5163 + 1 = 5208 bytes, so the field holds 5200.
    EXPECT_EQ(u32(b, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 4), "WAVE");
    EXPECT_EQ(b.substr(12, 4), "fmt ");
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(u16(b, 20), 1);  // PCM
    EXPECT_EQ(u16(b, 22), c.channels);
    EXPECT_EQ(u32(b, 24), c.rate);
    EXPECT_EQ(u32(b, 28), c.rate * c.channels);  // bytes per second
    EXPECT_EQ(u16(b, 32), c.channels);           // bytes per frame
    EXPECT_EQ(u16(b, 34), 8);
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(u32(b, 40), c.sample_bytes);
    // An odd chunk is followed by one pad byte, and nothing else follows.
    EXPECT_EQ(b.size(), 44 + c.sample_bytes + c.sample_bytes % 2);
    // Not silence: the samples swing around the 8-bit middle value.
    int low = 255, high = 0;
    // The loop ends before the pad byte, which is no sample and could otherwise pass for a very
    // low one.
    for (std::size_t i = 44; i < 44 + c.sample_bytes; ++i) {
        low = std::min(low, int(std::uint8_t(b[i])));
        high = std::max(high, int(std::uint8_t(b[i])));
    }
    // Unsigned 8-bit samples rest at 128, so both bounds ask for a swing of more than 28 steps,
    // one below and one above.
    EXPECT_LT(low, 100);
    EXPECT_GT(high, 156);
}

INSTANTIATE_TEST_SUITE_P(platform_assets, Waves,
                         testing::Values(WaveCase{"new_piece.wav", 1, 22050, 5163}, WaveCase{"blocked.wav", 2, 44100, 9568},
                                         WaveCase{"mutant_gone.wav", 1, 11025, 6355}));

struct PictureCase {
    const char* file;
    int width, height;
    int colours;  // at most, transparency not counted
    bool transparent;
};

class Pictures : public testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, SizeColoursAndTransparency) {
    TempHome home;
    const PictureCase c = GetParam();
    const QImage image(QString::fromStdString((resources / "icons" / c.file).string()));
    ASSERT_FALSE(image.isNull()) << c.file;
    EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.file;
    QSet<QRgb> opaque;
    bool clear = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The alpha value is part of the colour compared here, so a half-transparent pixel
            // counts as a colour of its own. Only pixels with alpha zero are left out of the set.
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                clear = true;
            else
                opaque.insert(p);
        }
    EXPECT_LE(opaque.size(), c.colours) << c.file;
    // At least two visible colours are required, so a picture that decodes to one flat area fails.
    EXPECT_GE(opaque.size(), 2) << c.file;
    EXPECT_EQ(clear, c.transparent) << c.file;
}

INSTANTIATE_TEST_SUITE_P(platform_assets, Pictures,
                         testing::Values(PictureCase{"main32.png", 32, 32, 16, true}, PictureCase{"main16.png", 16, 16, 16, true},
                                         PictureCase{"about32.png", 32, 32, 256, true}, PictureCase{"about48.png", 48, 48, 256, true},
                                         PictureCase{"about32_16c.png", 32, 32, 16, true}, PictureCase{"about16.png", 16, 16, 16, true},
                                         PictureCase{"about32_mono.png", 32, 32, 2, true}, PictureCase{"logo.png", 150, 24, 16, false},
                                         // Twice the size, for screens of twice the density.
                                         PictureCase{"main32@2x.png", 64, 64, 16, true}, PictureCase{"main16@2x.png", 32, 32, 16, true},
                                         PictureCase{"about32@2x.png", 64, 64, 256, true}, PictureCase{"logo@2x.png", 300, 48, 16, false}));

TEST(platform_assets, EveryFileIsListedForTheResourceSystemAndEveryListedFileExists) {
    TempHome home;
    const std::string qrc = read_bytes(resources / "assets.qrc");
    ASSERT_FALSE(qrc.empty());
    int listed = 0;
    // The list is searched as plain text. The 6 is the length of the opening tag, and names are
    // relative to the resources folder.
    for (std::size_t at = qrc.find("<file>"); at != std::string::npos; at = qrc.find("<file>", at + 1)) {
        const std::size_t end = qrc.find("</file>", at);
        const std::string name = qrc.substr(at + 6, end - at - 6);
        EXPECT_TRUE(std::filesystem::exists(resources / name)) << name;
        ++listed;
    }
    for (const char* folder : {"sounds", "icons"})
        for (const auto& entry : std::filesystem::directory_iterator(resources / folder)) {
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            // The closing tag is part of the search, so a name that merely begins like a listed
            // one does not match.
            EXPECT_NE(qrc.find("<file>" + name + "</file>"), std::string::npos) << name << " is not listed";
        }
    // With no entry found, the first loop would pass without having checked anything.
    EXPECT_GT(listed, 0);
}

}  // namespace
