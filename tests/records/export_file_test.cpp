// The export file's exact bytes and where it is written.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/export_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "records/settings.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// Resets the whole settings object, data_path included, then sets the five option values that
// reappear as 1, 3, 21, 1, 5 in the expected bytes below.
void default_options() {
    settings = Settings{};
    settings.speed = 1, settings.types = 3, settings.dimensions = 21, settings.mutants = 1, settings.handicap = 5;
}

// Takes ints because values such as 235 would be a narrowing error in a list of signed char.
// Appending one at a time also keeps zero bytes.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

}  // namespace

TEST(records_export, BytesAreExact) {
    default_options();
    // Characters are signed: an even position i subtracts i, an odd one adds it, so "abc" gives
    // 97, 98 + 1, 99 - 2. The score is split by 255: 1000 = 3 * 255 + 235, and 65279 = 255 * 255 +
    // 254. A byte of 10 gains a 13 before it.
    const struct {
        const char* what;
        std::string name;
        int score, level;
        std::string expected;
    } cases[] = {
        {"abc, level 2, score 1000", "abc", 1000, 2, "097099097" + bytes({0, 2, 3, 235, 1, 3, 21, 1, 5, 0, 0})},
        {"level 10 reaches the disk as CR LF", "abc", 1000, 10,
         "097099097" + bytes({0, 13, 10, 3, 235, 1, 3, 21, 1, 5, 0, 0})},
        {"an umlaut at position 0 is -28", "\xE4", 0, 0, "-28" + bytes({0, 0, 0, 0, 1, 3, 21, 1, 5, 0, 0})},
        {"-5 and -120 keep their minus sign", "\xFB\x88", 0, 0, "-05-119" + bytes({0, 0, 0, 0, 1, 3, 21, 1, 5, 0, 0})},
        {"-120 at position 0", "\x88", 0, 0, "-120" + bytes({0, 0, 0, 0, 1, 3, 21, 1, 5, 0, 0})},
        {"an empty name gives only the bytes", "", 0, 0, bytes({0, 0, 0, 0, 1, 3, 21, 1, 5, 0, 0})},
        {"typed trailing blanks count", "a ", 254, 1, "097033" + bytes({0, 1, 0, 254, 1, 3, 21, 1, 5, 0, 0})},
        {"score 65279 still fits", "", 65279, 0, bytes({0, 0, 255, 254, 1, 3, 21, 1, 5, 0, 0})},
        {"score 2550 gives a quotient of 10", "", 2550, 0, bytes({0, 0, 13, 10, 0, 1, 3, 21, 1, 5, 0, 0})},
        {"level 266 keeps its low eight bits", "", 0, 266, bytes({0, 13, 10, 0, 0, 1, 3, 21, 1, 5, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(export_file_bytes(c.name, c.score, c.level), c.expected);
    }
    // Three characters of three digits plus 11 bytes make 20; level 10 adds one for its CR.
    EXPECT_EQ(export_file_bytes("abc", 1000, 2).size(), 20u);
    EXPECT_EQ(export_file_bytes("abc", 1000, 10).size(), 21u);
    EXPECT_EQ(export_file_bytes("", 0, 0).size(), 11u);
}

TEST(records_export, ThirtyCharacterNameStaysWhole) {
    default_options();
    const std::string name(30, 'A');  // 65 - i for even i, 65 + i for odd i
    const std::string b = export_file_bytes(name, 0, 0);
    ASSERT_EQ(b.size(), 30 * 3 + 11u);
    EXPECT_EQ(b.substr(0, 12), "065066063068");
    // Offset 84 is 28 * 3, where the last two characters start.
    EXPECT_EQ(b.substr(84, 6), "037094");  // i = 28: 65 - 28, i = 29: 65 + 29
}

TEST(records_export, WritesTheFileInTheDataDirectory) {
    TempHome home;
    // Must run before data_path is set, since it replaces all settings.
    default_options();
    settings.data_path = home.work.string();
    EXPECT_EQ(export_file_path(), (home.work / "highs.exp").string());
    settings.data_path += "/";
    EXPECT_EQ(export_file_path(), (home.work / "highs.exp").string()) << "no doubled slash";

    // The old file is longer than the 20 new bytes, so a write without truncation would leave some
    // of the x's behind.
    write_bytes(home.work / "highs.exp", std::string(100, 'x'));
    ASSERT_TRUE(write_export_file("abc", 1000, 2));
    EXPECT_EQ(read_bytes(home.work / "highs.exp"), export_file_bytes("abc", 1000, 2)) << "replaces an earlier export";

    EXPECT_FALSE(write_export_file("abc", 1000, 2, (home.root / "missing dir" / "highs.exp").string()));
    // A directory under the target name must make the write fail and must itself survive.
    fs::create_directory(home.work / "taken");
    EXPECT_FALSE(write_export_file("abc", 1000, 2, (home.work / "taken").string()));
    EXPECT_TRUE(fs::is_directory(home.work / "taken"));
}
