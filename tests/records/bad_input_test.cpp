// Outside bytes read by the records: files of other kinds in the highscore file's place and odd
// files imported (odd settings fields are in settings_store_test.cpp). Every case: a clear
// result, no crash, and whatever the game writes afterwards has its fixed format.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "records/export_file.h"
#include "records/highscore_import.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/fault_injection.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

using Scores = std::array<int, highscore_rows>;
const Scores placeholder_scores = {1810, 1610, 1410, 1210, 1010, 810, 610, 410, 210, 10};

// A line as the game writes it: name filled to 30, score "%020d", level "%03d", CR LF.
std::string line(std::string name, int score, int level, const char* end = "\r\n") {
    name.resize(30, ' ');
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%020d%03d", score, level);
    return name + numbers + end;
}

std::string utf16(const std::string& ascii, bool little_endian) {
    std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
        out += little_endian ? c : '\0';
        out += little_endian ? '\0' : c;
    }
    return out;
}

std::string png_bytes() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The highscore file the game writes from any table: ten lines of 53 characters and CR LF, no
// line end, zero byte or sign in the wrong column.
void expect_well_formed(const std::string& file) {
    ASSERT_EQ(file.size(), 550u);
    for (int i = 0; i < 10; ++i) {
        const std::string l = file.substr(static_cast<std::size_t>(i) * 55, 55);
        EXPECT_EQ(l.substr(53), "\r\n") << i;
        EXPECT_EQ(l.substr(0, 53).find_first_of(std::string("\r\n\0", 3)), std::string::npos) << i;
        EXPECT_EQ(l.substr(31, 19).find_first_not_of("0123456789"), std::string::npos) << i;
        EXPECT_EQ(l.substr(51, 2).find_first_not_of("0123456789"), std::string::npos) << i;
    }
}

struct Home {
    TempHome home;
    BoxCatcher boxes;
    Home() {
        settings = Settings{};
        settings.data_path = home.work.string();
        settings.german = 0;
    }
    fs::path file() const { return home.work / "highs.kla"; }
};

// What the table holds now, with a new result, is what the file it writes gives back. (The result
// makes the save rewrite the file: without one an existing file is left as it is.)
void expect_saved_table_reads_back() {
    ASSERT_TRUE(insert_result("Saved", 1000000, 1));
    const HighscoreTable before = highscores;
    ASSERT_TRUE(save_highscores());
    const std::string file = read_bytes(highscore_file_path());
    expect_well_formed(file);
    load_highscores();
    EXPECT_EQ(highscores.names, before.names);
    EXPECT_EQ(highscores.scores, before.scores);
    EXPECT_EQ(highscores.levels, before.levels);
}

}  // namespace

// Files of another kind where the highscore file belongs.
TEST(records_bad_input, OtherKindsOfFileAsTheHighscoreFile) {
    const struct {
        const char* what;
        std::string bytes;  // empty: see link
        const char* link;   // the file is a link to this
        int rows;           // rows taken from the file
        Scores scores;
    } cases[] = {
        // Twice as wide: pieces of 54 bytes, the CR and the LF each end a line of their own, and
        // the zero bytes end every number at once.
        {"UTF-16, little-endian", utf16(line("Anna", 5000, 3), true), nullptr, 5,
         {1810, 1610, 1410, 1210, 1010, 0, 0, 0, 0, 0}},
        {"UTF-16, big-endian", utf16(line("Anna", 5000, 3), false), nullptr, 4,
         {1810, 1610, 1410, 1210, 1010, 810, 0, 0, 0, 0}},
        {"a picture", png_bytes(), nullptr, -1, {}},
        {"only line ends", std::string(40, '\r') + std::string(40, '\n'), nullptr, 10,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"eleven lines", [] {
             std::string s;
             for (int i = 0; i < 11; ++i)
                 s += line("Row " + std::to_string(i), 20000 - i, 1);
             return s;
         }(),
         nullptr, 10, {20000, 19999, 19998, 19997, 19996, 19995, 19994, 19993, 19992, 19991}},
        {"a link to /dev/zero", "", "/dev/zero", 0, placeholder_scores},
        {"a link to /dev/urandom", "", "/dev/urandom", 0, placeholder_scores},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home h;
        if (c.link)
            fs::create_symlink(c.link, h.file());
        else
            write_bytes(h.file(), c.bytes);
        load_highscores();
        int from_file = 0;
        for (int rank = 0; rank < 10; ++rank)
            from_file += std::string(highscores.names[rank].data(), 8) != "Not used";
        if (c.rows >= 0) {
            EXPECT_EQ(from_file, c.rows);
            EXPECT_EQ(highscores.scores, c.scores);
        }
        for (int rank = 1; rank < 10; ++rank)
            EXPECT_GE(highscores.scores[rank - 1], highscores.scores[rank]) << "sorted";
        if (!c.link) {
            EXPECT_EQ(read_bytes(h.file()), c.bytes) << "reading never changes the file";
        }
        EXPECT_TRUE(shown_messages.empty());
        if (c.link)
            fs::remove(h.file());  // the game replaces the link, never writes through it
        expect_saved_table_reads_back();
    }
}

// Imported files: only rows that beat a row of the table enter, the file itself is left alone, and
// the table that results is written in the fixed format and reads back as it is.
TEST(records_bad_input, ImportedFilesOfEveryOddKind) {
    const std::string n30 = "Friend" + std::string(24, ' ');
    const struct {
        const char* what;
        std::string bytes;
        bool opened;
        Scores scores;
        std::string best_name;  // the name at rank 1 when it came from the file
        int best_level;
    } cases[] = {
        {"an empty file", "", true, placeholder_scores, "", 0},
        {"a short line", "Bob\r\n", true, placeholder_scores, "", 0},
        {"a line cut in the score", "Bob" + std::string(27, ' ') + "00005000\r\n", true,
         {5000, 1810, 1610, 1410, 1210, 1010, 810, 610, 410, 210}, "Bob", 0},
        // Pieces of 54 characters, each a row: the digits of the second and third saturate.
        {"a line of 150 characters", line("Long", 3000, 2, "") + std::string(54, '7') + std::string(43, '8') + "\r\n",
         true, {INT_MAX, INT_MAX, 3000, 1810, 1610, 1410, 1210, 1010, 810, 610}, std::string(30, '7'), 777},
        {"LF-only line ends", line("Lf", 2000, 1, "\n") + line("Lf 2", 1900, 1, "\n"), true,
         {2000, 1900, 1810, 1610, 1410, 1210, 1010, 810, 610, 410}, "Lf", 1},
        {"CR-only line ends", line("Cr", 2000, 1, "\r") + line("Cr 2", 1900, 1, "\r"), true,
         {2000, 1900, 1810, 1610, 1410, 1210, 1010, 810, 610, 410}, "Cr", 1},
        {"a byte-order mark", "\xEF\xBB\xBF" + line("Bom", 2500, 4), true,
         {2500, 1810, 1610, 1410, 1210, 1010, 810, 610, 410, 210}, "Bom", 4},
        {"UTF-16", utf16(line("Wide", 5000, 3), true), true, placeholder_scores, "", 0},
        {"letters in the score", n30 + "12ab0000000000000000" + "0x5\r\n", true,
         {1810, 1610, 1410, 1210, 1010, 810, 610, 410, 210, 12}, "", 0},
        {"twenty nines", n30 + std::string(20, '9') + "999\r\n", true,
         {INT_MAX, 1810, 1610, 1410, 1210, 1010, 810, 610, 410, 210}, n30, 999},
        {"a minus and nineteen nines", n30 + "-" + std::string(19, '9') + "-99\r\n", true, placeholder_scores, "", 0},
        {"NUL bytes in the name", std::string("A\0\0B", 4) + std::string(26, ' ') + "00000000000000004000" + "001\r\n",
         true, {4000, 1810, 1610, 1410, 1210, 1010, 810, 610, 410, 210}, "A  B", 1},
        // Letters of another code page (T and t with caron in a Central European file): kept.
        {"bytes Windows-1252 leaves undefined", line("\x81\x8D\x8F\x90\x9D", 4000, 1), true,
         {4000, 1810, 1610, 1410, 1210, 1010, 810, 610, 410, 210}, "\x81\x8D\x8F\x90\x9D", 1},
        {"a picture", png_bytes(), true, {}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home h;
        load_highscores();
        ASSERT_TRUE(save_highscores());
        const std::string live = read_bytes(h.file());
        const fs::path outside = h.home.root / "friend.kla";
        write_bytes(outside, c.bytes);

        EXPECT_EQ(import_highscore_file(outside.string()), c.opened);
        if (c.scores != Scores{}) {
            EXPECT_EQ(highscores.scores, c.scores);
        }
        if (!c.best_name.empty()) {
            std::string name = c.best_name;
            name.resize(30, ' ');
            EXPECT_EQ(std::string(highscores.names[0].data(), 30), name);
            EXPECT_EQ(highscores.levels[0], c.best_level);
        }
        EXPECT_EQ(read_bytes(outside), c.bytes) << "the imported file is only read";
        EXPECT_EQ(read_bytes(h.file()), live) << "reading an import writes nothing (its dialog saves afterwards)";
        EXPECT_TRUE(shown_messages.empty());
        expect_saved_table_reads_back();
    }
}

TEST(records_bad_input, ASparseGigabyteImportReadsOnlyItsFirstLines) {
    Home h;
    load_highscores();
    const fs::path outside = h.home.root / "big.kla";
    write_bytes(outside, line("Big", 9000, 5));
    fs::resize_file(outside, 1ull << 30);
    EXPECT_TRUE(import_highscore_file(outside.string()));
    EXPECT_EQ(highscores.scores, (Scores{9000, 1810, 1610, 1410, 1210, 1010, 810, 610, 410, 210}));
    EXPECT_EQ(fs::file_size(outside), 1ull << 30);
    expect_saved_table_reads_back();
}

// Something other than a file where the highscore or export file belongs, or a link to one, is
// never swapped for a file: the write fails as it does for a directory.
TEST(records_bad_input, WhatIsNoFileIsNeverReplaced) {
    const struct {
        const char* what;
        mode_t kind;  // S_IFIFO or S_IFCHR (a node of its own in the test's directory)
        bool through_link;
    } cases[] = {
        {"a FIFO", S_IFIFO, false},
        {"a link to a FIFO", S_IFIFO, true},
        {"a link to a device", S_IFCHR, true},
    };
    for (const auto& c : cases) {
        for (const char* name : {"highs.kla", "highs.exp"}) {
            SCOPED_TRACE(std::string(c.what) + " as " + name);
            if (c.kind == S_IFCHR && geteuid() != 0)
                continue;  // only root makes device nodes
            Home h;
            load_highscores();
            const fs::path node = h.home.root / "node";
            ASSERT_EQ(mknod(node.c_str(), c.kind | 0644, c.kind == S_IFCHR ? makedev(1, 5) : 0), 0);
            const fs::path file = h.home.work / name;
            if (c.through_link)
                fs::create_symlink(node, file);
            else
                fs::rename(node, file);
            const bool is_scores = std::string(name) == "highs.kla";
            EXPECT_FALSE(is_scores ? save_highscores() : write_export_file("Anna", 100, 1));
            EXPECT_EQ(shown_messages.size(), is_scores ? 1u : 0u);
            struct stat st {};
            ASSERT_EQ(stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, c.kind) << "still what it was";
            EXPECT_EQ(directory_names(h.home.work), std::vector<std::string>{name});
        }
    }
}
