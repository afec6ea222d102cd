// Importing a highscore file: what enters the table, and files that are not files.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/settings.h"
#include "records/highscore_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "records/highscores.h"
#include "tests/support/highscore_table.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// A line as the game writes it: name filled to 30, score "%020ld", level "%03d", CR LF.
std::string line(std::string name, int score, int level) {
    name.resize(30, ' ');
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%020d%03d\r\n", score, level);
    return name + numbers;
}

struct Home {
    TempHome home;
    BoxCatcher boxes;
    Home() {
        settings = Settings{};
        settings.data_path = home.work.string();
        settings.german = 0;
        load_highscores();  // placeholders 1810 .. 10
    }
};

std::array<int, highscore_rows> scores() { return highscores.scores; }

}  // namespace

TEST(records_import, QualifyingRowsEnterAndTheOthersDoNot) {
    Home h;
    const fs::path file = h.home.root / "friend.kla";
    write_bytes(file, line("Anna", 5000, 7) + line("Bernd", 20, 1) + line("Carla", 1000, 4) +
                          line("Dora", 5, 0) + line("Emil", 1810, 3));
    ASSERT_TRUE(import_highscore_file(file.string()));
    EXPECT_EQ(scores(), (std::array<int, 10>{5000, 1810, 1810, 1610, 1410, 1210, 1010, 1000, 810, 610}));
    EXPECT_EQ(std::string(highscores.names[0].data(), 30), "Anna" + std::string(26, ' '));
    EXPECT_EQ(highscores.levels[0], 7);
    EXPECT_EQ(std::string(highscores.names[2].data(), 4), "Emil") << "an equal score goes below";
    EXPECT_EQ(std::string(highscores.names[7].data(), 5), "Carla");
}

TEST(records_import, TheGamesOwnFileEntersItsRowsASecondTime) {
    Home h;
    for (int i = 0; i < 10; ++i)
        set_highscore_entry(i, HighscoreEntry{make_highscore_name("Row " + std::to_string(i)), 100 - 10 * i, 1});
    ASSERT_TRUE(save_highscores());
    ASSERT_TRUE(import_highscore_file(highscore_file_path()));
    EXPECT_EQ(scores(), (std::array<int, 10>{100, 100, 90, 90, 80, 80, 70, 70, 60, 60}));
}

TEST(records_import, WhatIsNoRegularFileChangesNothingAndNeverBlocks) {
    for (const char* kind : {"missing", "directory", "fifo", "/dev/zero"}) {
        SCOPED_TRACE(kind);
        Home h;
        const std::string k = kind;
        std::string path = (h.home.root / "other.kla").string();
        if (k == "directory")
            fs::create_directory(path);
        else if (k == "fifo")
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else if (k == "/dev/zero")
            path = k;
        const auto before = highscores;
        EXPECT_FALSE(import_highscore_file(path));
        EXPECT_EQ(highscores.scores, before.scores);
        EXPECT_EQ(highscores.names, before.names);
        EXPECT_TRUE(shown_messages.empty());
    }
}

// Control characters (ESC sequences, BEL, form feed, DEL, NUL) reach neither the table nor the
// file; every other byte stays as it was read: the upper half, and the bytes Windows-1252 leaves
// undefined, which are letters of a file from a copy on another code page (Central European:
// 0x8D T with caron, 0x9D t with caron, 0x8F Z with caron).
TEST(records_import, NamesLoseOnlyTheirControlCharacters) {
    struct Case {
        std::string name;
        std::string entered;
    };
    const Case cases[] = {
        {"\x1b[2J\x1b]0;pwned\x07", "?[2J?]0;pwned?"},
        {"Form\x0c" "feed\x7f", "Form?feed?"},
        {std::string("Nul\0l", 5), "Nul l"},  // the file's reading already blanks a zero byte
        {"C1 \x81\x8d\x8f\x90\x9d", "C1 \x81\x8d\x8f\x90\x9d"},
        {"\x8d" "ap\x9d\x8f", "\x8d" "ap\x9d\x8f"},
        {"J\xf6rg \x80 \x9b \xff", "J\xf6rg \x80 \x9b \xff"},
    };
    Home h;
    std::string file_bytes;
    int score = 9000;
    for (const Case& c : cases)
        file_bytes += line(c.name, score--, 1);
    const fs::path file = h.home.root / "hostile.kla";
    write_bytes(file, file_bytes);
    ASSERT_TRUE(import_highscore_file(file.string()));
    ASSERT_TRUE(save_highscores());
    const std::string saved = read_bytes(h.home.work / "highs.kla");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string want = cases[i].entered;
        want.resize(30, ' ');
        EXPECT_EQ(std::string(highscores.names[i].data(), 30), want) << i;
        EXPECT_EQ(saved.substr(i * 55, 30), want) << i;
    }
}
