// The highscore table and file: placeholders, sorting, reading and writing its exact bytes.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/settings.h"
#include "records/highscores.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "resources/ids.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// Both placeholder texts are padded with blanks to the full 30 columns, because they are compared
// with name_of(), which returns the whole name field and not a trimmed name.
const std::string german_empty = "Noch nicht belegt             ";
const std::string english_empty = "Not used                      ";

// A line as the game writes it: name (padded to 30), score "%020ld", level "%03d", CR LF.
std::string line(std::string name, const char* score20, const char* level3) {
    // resize() fills a short name with blanks and would cut one longer than 30. The score and
    // level are appended as given, so a caller passes 20 and 3 characters for a regular line of 30
    // + 20 + 3 + 2 = 55 bytes.
    name.resize(30, ' ');
    return name + score20 + level3 + "\r\n";
}

// Takes a fixed 30 bytes instead of stopping at the first zero byte, so a zero byte inside the
// name field would show up in a comparison.
std::string name_of(int rank) { return std::string(highscores.names[rank].data(), 30); }

// Fresh settings for one test, with the data path pointing into a temporary directory. The
// highscores table is a global that this does not reset, so a test calls load_highscores() before
// it relies on the table's contents. The member home comes first because the constructor body
// needs its path.
struct Home {
    TempHome home;
    BoxCatcher boxes;
    Home(int german = 0) {
        settings = Settings{};
        settings.data_path = home.work.string();
        settings.german = german;
    }
    // The path that load_highscores() and save_highscores() use as long as settings.data_path
    // stays at home.work; a test that changes the data path afterwards no longer saves here.
    fs::path file() const { return home.work / "highs.kla"; }
};

}  // namespace

TEST(records_highscores, WithoutAFileTheTableIsPlaceholdersAndTheWrittenFileIs550Bytes) {
    Home h(0);
    load_highscores();
    for (int rank = 0; rank < 10; ++rank) {
        EXPECT_EQ(name_of(rank), english_empty);
        // The placeholder scores fall in steps of 200: rank 0 has 1810, rank 4 has 1010, rank 9
        // has 10.
        EXPECT_EQ(highscores.scores[rank], 1810 - 200 * rank);
        EXPECT_EQ(highscores.levels[rank], 0);
    }
    ASSERT_TRUE(save_highscores());
    // Score and level stand side by side without a separator: the ending 1810000 is the score 1810
    // followed by the level 000. Ten lines of 55 bytes make the 550.
    EXPECT_EQ(read_bytes(h.file()),
              "Not used                      00000000000000001810000\r\n"
              "Not used                      00000000000000001610000\r\n"
              "Not used                      00000000000000001410000\r\n"
              "Not used                      00000000000000001210000\r\n"
              "Not used                      00000000000000001010000\r\n"
              "Not used                      00000000000000000810000\r\n"
              "Not used                      00000000000000000610000\r\n"
              "Not used                      00000000000000000410000\r\n"
              "Not used                      00000000000000000210000\r\n"
              "Not used                      00000000000000000010000\r\n");
    EXPECT_EQ(fs::file_size(h.file()), 550u);
    // A missing file is the normal state of a first start, so neither the load nor the save may
    // show a box.
    EXPECT_TRUE(shown_messages.empty());
}

TEST(records_highscores, PlaceholdersKeepTheLanguageTheyWereMadeIn) {
    Home h(1);
    load_highscores();
    EXPECT_EQ(name_of(0), german_empty);
    // The switch comes after the load has made the placeholders. Saving must write the names held
    // in the table and not make new ones from the current language.
    settings.german = 0;
    insert_result("Anna", 1000, 3);
    ASSERT_TRUE(save_highscores());
    const std::string bytes = read_bytes(h.file());
    EXPECT_EQ(bytes.size(), 550u);
    EXPECT_EQ(bytes.substr(0, 55), "Noch nicht belegt             00000000000000001810000\r\n");
    // 1000 is below the placeholder 1010 and above 810, so Anna gets index 5, and her line begins
    // at byte 5 * 55 = 275.
    EXPECT_EQ(bytes.substr(5 * 55, 55), line("Anna", "00000000000000001000", "003"));
    EXPECT_EQ(bytes.find("Not used"), std::string::npos);
}

TEST(records_highscores, AShortFileIsFilledWithPlaceholdersSortedAroundItsRows) {
    Home h(0);
    // The rows are already in falling order but lie among the placeholder scores, so the load has
    // to sort file rows and placeholders together.
    write_bytes(h.file(), line("Anna", "00000000000000001000", "004") + line("Bert", "00000000000000000700", "002") +
                              line("Cleo", "00000000000000000005", "000"));
    load_highscores();
    // The file's rows take slots 0-2; slots 3-9 become placeholders of 610 .. 1810.
    const int scores[10] = {1810, 1610, 1410, 1210, 1010, 1000, 810, 700, 610, 5};
    const char* names[10] = {"Not used", "Not used", "Not used", "Not used", "Not used",
                             "Anna",     "Not used", "Bert",     "Not used", "Cleo"};
    for (int rank = 0; rank < 10; ++rank) {
        EXPECT_EQ(highscores.scores[rank], scores[rank]) << rank;
        // Eight columns are compared, so shorter names are filled up to eight: "Anna" gets four
        // blanks, "Not used" none.
        EXPECT_EQ(name_of(rank).substr(0, 8), std::string(names[rank]).append(8 - std::string(names[rank]).size(), ' '));
    }
    // The level has to move along with its row: Anna's 4 goes from slot 0 to index 5 and Bert's 2
    // from slot 1 to index 7.
    EXPECT_EQ(highscores.levels[5], 4);
    EXPECT_EQ(highscores.levels[7], 2);
}

TEST(records_highscores, TiesGoBelowAndTheTenthScoreIsNotEnough) {
    Home h(0);
    load_highscores();  // 1810, 1610, ..., 10
    // A result must beat the last score, not equal it: with 10 in the last place, 10 is turned
    // away and 11 gets in.
    EXPECT_FALSE(qualifies(10));
    EXPECT_FALSE(insert_result("Equal to last", 10, 1));
    EXPECT_EQ(highscores.scores[9], 10);

    EXPECT_TRUE(qualifies(11));
    EXPECT_TRUE(insert_result("Just in", 11, 1));
    EXPECT_EQ(name_of(9).substr(0, 7), "Just in");
    EXPECT_EQ(highscores.scores[8], 210) << "beats rank 10 only";

    // An equal score goes below the one already there, so this lands at index 1. The rows under it
    // move down by one: 210 goes from index 8 to 9, and the 11 entered above falls out.
    EXPECT_TRUE(insert_result("Tie with first", 1810, 7));
    EXPECT_EQ(name_of(0), english_empty);
    EXPECT_EQ(name_of(1).substr(0, 14), "Tie with first");
    EXPECT_EQ(highscores.levels[1], 7);
    EXPECT_EQ(highscores.scores[9], 210) << "the old rank 10 dropped out";
    EXPECT_EQ(name_of(1).size(), 30u);
}

TEST(records_highscores, ScoresOfZeroAndBelowStayInTheirOrder) {
    Home h(0);
    std::string file;
    // The minus sign takes one of the 20 columns, so -5 is a minus and 19 digits. Equal scores
    // carry different names to make their order after sorting visible.
    const char* rows[][2] = {{"zero A", "00000000000000000000"}, {"minus", "-0000000000000000005"},
                             {"zero B", "00000000000000000000"}, {"ten", "00000000000000000010"},
                             {"zero C", "00000000000000000000"}, {"min", "-0000000002147483648"},
                             {"five", "00000000000000000005"},   {"zero D", "00000000000000000000"},
                             {"minus again", "-0000000000000000005"}, {"one", "00000000000000000001"}};
    for (auto& r : rows)
        file += line(r[0], r[1], "001");
    write_bytes(h.file(), file);
    load_highscores();
    // Rows with equal scores keep the order they had in the file: zero A to zero D, then minus
    // before minus again. This needs a stable sort, and zero or negative scores count as ordinary
    // values.
    const char* order[10] = {"ten", "five", "one", "zero A", "zero B", "zero C", "zero D", "minus", "minus again", "min"};
    for (int rank = 0; rank < 10; ++rank)
        EXPECT_EQ(name_of(rank).substr(0, std::string(order[rank]).size()), order[rank]) << rank;
    EXPECT_EQ(highscores.scores[9], INT_MIN);
    // The last score is INT_MIN, so 0 qualifies. It goes below the four zeros at indexes 3 to 6
    // and therefore to index 7, and the row "min" drops out.
    EXPECT_TRUE(insert_result("new", 0, 1)) << "0 beats the negative rows";
    EXPECT_EQ(name_of(7).substr(0, 3), "new");
}

TEST(records_highscores, AFileWrittenByTheGameReadsBackExactly) {
    Home h(0);
    std::string file;
    // The scores run from 90000 down to 81000: five digits each, which fill the column behind the
    // 15 zeros, and already sorted, so loading does not reorder the rows.
    for (int i = 0; i < 10; ++i)
        file += line(i == 3 ? "J\xF6rg M\xFCller \xE6\xDF  " : "Player " + std::to_string(i),
                     ("000000000000000" + std::to_string(90000 - i * 1000)).c_str(), "012");
    // The last row starts at 55 * 9 = 495. Replacing 30 bytes by 30 keeps the line length, and the
    // score follows the name with no blank between them.
    file.replace(55 * 9, 30, std::string(30, 'W'));  // a name filling all 30 columns
    write_bytes(h.file(), file);
    load_highscores();
    ASSERT_TRUE(save_highscores());
    EXPECT_EQ(read_bytes(h.file()), file) << "trailing blanks and bytes above 127 survive";
    // The name has 14 characters and 16 blanks of padding. The padding is kept in the conversion,
    // and the four letters above 127 take two bytes each in UTF-8.
    EXPECT_EQ(highscore_name_utf8(highscores.names[3]), "J\xC3\xB6rg M\xC3\xBCller \xC3\xA6\xC3\x9F" + std::string(16, ' '));
}

TEST(records_highscores, NamesConvertBetweenWindows1252AndUtf8) {
    EXPECT_EQ(windows_1252_to_utf8("\xE4\xF6\xFC\xDF\x80\x8A\x9F"), "äöüß€ŠŸ");
    // Windows-1252 assigns no character to these five bytes, so each becomes one replacement
    // character.
    EXPECT_EQ(windows_1252_to_utf8("\x81\x8D\x8F\x90\x9D"), "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
    // The expected literal is split after \x80 because a hex escape takes every hex digit that
    // follows, and the 5 would become part of it.
    EXPECT_EQ(utf8_to_windows_1252("Jörg €5 Ÿ"), "J\xF6rg \x80" "5 \x9F");
    // One question mark stands for each character that does not fit, not for each of its bytes:
    // the emoji gives one. A stray byte such as \xFF gives one of its own, and so do the tab, the
    // line feed and U+0081.
    EXPECT_EQ(utf8_to_windows_1252("日本 😀 \xFF\xC3 tab\tnl\n\xC2\x81"), "?? ? ?? tab?nl??");
    const HighscoreName name = make_highscore_name(utf8_to_windows_1252("Jörg"));
    // Building the string from data() alone relies on the terminating zero after the 30 columns,
    // so this checks the terminator as well as the padding.
    EXPECT_EQ(std::string(name.data()), "J\xF6rg" + std::string(26, ' '));
    EXPECT_EQ(std::string(make_highscore_name(std::string(40, 'x')).data()), std::string(30, 'x'));
    // The length 7 is passed because the text contains a zero byte. Zero, CR and LF turn into
    // blanks: in a file line they would end the name or the line early.
    EXPECT_EQ(std::string(make_highscore_name(std::string("a\0b\rc\nd", 7)).data()), "a b c d" + std::string(23, ' '));
}

// The first name of the file may begin with the Windows-1252 letters of a byte-order mark
// ("ï»¿"): in the game's own lines they are the name, not a mark to skip.
TEST(records_highscores, ANameThatBeginsLikeAByteOrderMarkReadsBack) {
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"the mark and a name", mark + "Anna"},
        {"only the mark", mark},
        {"marks in all 30 columns", mark + mark + mark + mark + mark + mark + mark + mark + mark + mark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home h(0);
        load_highscores();
        // 5000 beats the top placeholder of 1810, so the name becomes rank 1 and its first bytes
        // are the first bytes of the file, where a byte-order mark would stand.
        ASSERT_TRUE(insert_result(c.name, 5000, 12));
        // A copy, because the load below overwrites the global table.
        const HighscoreTable before = highscores;
        ASSERT_TRUE(save_highscores());
        const std::string file = read_bytes(h.file());
        ASSERT_EQ(file.substr(0, 3), mark) << "rank 1 is the first line";
        load_highscores();
        for (int rank = 0; rank < 10; ++rank) {
            EXPECT_EQ(name_of(rank), std::string(before.names[rank].data(), 30)) << rank;
            EXPECT_EQ(highscores.scores[rank], before.scores[rank]) << rank;
            EXPECT_EQ(highscores.levels[rank], before.levels[rank]) << rank;
        }
        ASSERT_TRUE(save_highscores());
        EXPECT_EQ(read_bytes(h.file()), file);
    }
}

// Outside bytes of every odd kind: a clear table, no crash, and the file left as it was.
TEST(records_highscores, OddFilesReadClearly) {
    const std::string n30 = std::string("Name") + std::string(26, ' ');
    // Numbers are read as decimal text: leading blanks and a sign are accepted, and reading stops
    // at the first other character. So "00000000000000012ab3" gives 12, "0x7" gives 0 and a column
    // without digits gives 0. Scores too large for an int end at INT_MAX or INT_MIN.
    const struct {
        const char* what;
        // The marked cases differ from a name that begins with those bytes by the length of the
        // first line: 53 characters with the mark included is a regular line and keeps it, while
        // 56 or 6 characters have it skipped.
        std::string bytes;
        int rows;  // lines read from the file; the rest are placeholders
        std::string name0;
        int score0;
        int level0;
    } cases[] = {
        {"letters in the score", n30 + "abc00000000000000099" + "001\r\n", 1, n30, 0, 1},
        {"digits then letters", n30 + "00000000000000012ab3" + "0x7\r\n", 1, n30, 12, 0},
        {"twenty nines", n30 + "99999999999999999999" + "999\r\n", 1, n30, INT_MAX, 999},
        {"minus and nineteen nines", n30 + "-9999999999999999999" + "-99\r\n", 1, n30, INT_MIN, -99},
        {"blanks and a plus sign", n30 + "               +1234" + " 12\r\n", 1, n30, 1234, 12},
        {"undefined Windows-1252 bytes", "\x81\x8D\x8F\x90\x9D" + std::string(25, ' ') + "00000000000000000042" + "001\r\n",
         1, "\x81\x8D\x8F\x90\x9D" + std::string(25, ' '), 42, 1},
        {"NUL bytes", std::string("Ab\0\0", 4) + std::string(26, ' ') + std::string("00000000000000000\0" "77", 20) + "001\r\n",
         1, "Ab  " + std::string(26, ' '), 0, 1},
        {"a byte-order mark", "\xEF\xBB\xBF" + n30 + "00000000000000000042" + "003\r\n", 1, n30, 42, 3},
        {"a byte-order mark before a short line", "\xEF\xBB\xBF" "Bob\r\n", 1, "Bob" + std::string(27, ' '), 0, 0},
        {"CR-only line ends", n30 + "00000000000000000042" + "003\r" + n30 + "00000000000000000041" + "003\r", 2, n30, 42, 3},
        {"LF-only line ends", n30 + "00000000000000000042" + "003\n" + n30 + "00000000000000000041" + "003\n", 2, n30, 42, 3},
        {"a short line", "Bob\r\n", 1, "Bob" + std::string(27, ' '), 0, 0},
        {"a line cut in the score", "Bob" + std::string(27, ' ') + "0000012\n", 1, "Bob" + std::string(27, ' '), 12, 0},
        {"no line end at the end", n30 + "00000000000000000042" + "003", 1, n30, 42, 3},
        {"an empty line", "\r\n", 1, std::string(30, ' '), 0, 0},
        {"an empty file", "", 0, "", 0, 0},
        // 53 characters, then 20 more: the rest of the line is read as a row of its own.
        {"a line longer than 54", n30 + "00000000000000000042" + "003" + "0000000000000000009\r\n", 2, n30, 42, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home h(0);
        write_bytes(h.file(), c.bytes);
        std::vector<HighscoreEntry> entries;
        // True means that the file could be read, not that it had rows: the empty file succeeds
        // with no entries.
        ASSERT_TRUE(read_highscore_file(h.file().string(), entries));
        ASSERT_EQ(static_cast<int>(entries.size()), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(std::string(entries[0].name.data(), 30), c.name0);
            // The name array has 31 elements, 30 columns and a terminator, which lets other code
            // use data() as a C string.
            EXPECT_EQ(entries[0].name[30], '\0');
            EXPECT_EQ(entries[0].score, c.score0);
            EXPECT_EQ(entries[0].level, c.level0);
        }
        load_highscores();
        int placeholders = 0;
        for (int rank = 0; rank < 10; ++rank)
            placeholders += name_of(rank) == english_empty;
        // Sorting mixes the placeholders with the rows from the file, so they are counted by name
        // instead of looked for at fixed ranks.
        EXPECT_EQ(placeholders, 10 - c.rows);
        EXPECT_EQ(read_bytes(h.file()), c.bytes) << "reading never changes the file";
        // What the game writes back always has its fixed lines.
        EXPECT_EQ(highscore_file_bytes(highscores).size(), 550u);
    }
}

TEST(records_highscores, AFileThatIsNoRegularReadableFileGivesPlaceholders) {
    // For a FIFO, a plain open for reading would wait until a writer comes, so a wrong way of
    // opening shows as a test that hangs. The link that points to itself makes the open fail for
    // root too.
    for (const char* kind : {"missing", "directory", "fifo", "symlink loop", "unreadable", "1 GB"}) {
        SCOPED_TRACE(kind);
        Home h(0);
        const std::string path = h.file().string();
        const std::string k = kind;
        if (k == "directory")
            fs::create_directory(path);
        else if (k == "fifo")
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else if (k == "symlink loop")
            fs::create_symlink(path, path);
        else if (k == "unreadable") {
            if (geteuid() == 0)
                continue;  // root reads everything; the symlink loop covers a failing open
            write_bytes(path, line("Secret", "00000000000000099999", "001"));
            fs::permissions(path, fs::perms::none);
        } else if (k == "1 GB") {
            write_bytes(path, "");
            // With no line end anywhere, the reader has to cut the data at its maximum line length
            // and stop after the tenth row instead of going through the whole gigabyte.
            fs::resize_file(path, 1ull << 30);  // sparse: zero bytes all the way
        }
        std::vector<HighscoreEntry> entries;
        const bool opened = read_highscore_file(path, entries);
        load_highscores();
        if (k == "1 GB") {
            EXPECT_TRUE(opened);
            EXPECT_EQ(entries.size(), 10u) << "ten pieces of zeros, nothing more is read";
            // Zero bytes become blanks in a name, and in a score they leave no digits, which reads
            // as 0.
            EXPECT_EQ(std::string(entries[0].name.data()), std::string(30, ' '));
            EXPECT_EQ(entries[9].score, 0);
        } else {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(entries.empty());
            for (int rank = 0; rank < 10; ++rank)
                EXPECT_EQ(name_of(rank), english_empty);
        }
        EXPECT_TRUE(shown_messages.empty()) << "reading shows nothing";
    }
}

TEST(records_highscores, ImportReadsOnlyTheLinesThereAre) {
    Home h(0);
    load_highscores();
    const fs::path outside = h.home.root / "other.kla";
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += line("Import " + std::to_string(i), ("0000000000000000" + std::to_string(1500 + i)).c_str(), "002");
    write_bytes(outside, bytes);
    std::vector<HighscoreEntry> entries;
    ASSERT_TRUE(read_highscore_file(outside.string(), entries));
    // The reader adds no placeholders. If it filled up to ten, the loop below would enter them
    // into the table as results.
    ASSERT_EQ(entries.size(), 4u);
    // The scores rise from 1500 to 1503, so each row goes in above the one before: Import 3 ends
    // at index 2 and Import 0 at index 5. The four lowest placeholders, 610 down to 10, drop out.
    for (const HighscoreEntry& e : entries)
        insert_result(std::string_view(e.name.data(), 30), e.score, e.level);
    EXPECT_EQ(highscores.scores[0], 1810);
    EXPECT_EQ(highscores.scores[1], 1610);
    EXPECT_EQ(name_of(2).substr(0, 8), "Import 3");
    EXPECT_EQ(highscores.scores[5], 1500);
    EXPECT_EQ(highscores.scores[9], 810);
}

TEST(records_highscores, FailedWriteWarnsAndLeavesWhatWasThere) {
    {
        SCOPED_TRACE("data directory missing");
        Home h(1);
        load_highscores();
        // Changed after the load, so it is the save alone that meets the missing directory. It
        // must report the failure and not create the directory.
        settings.data_path = (h.home.root / "no such dir").string();
        EXPECT_FALSE(save_highscores());
        ASSERT_EQ(shown_messages.size(), 1u);
        EXPECT_EQ(shown_messages[0].text, "Datei-Fehler: Die Highscores konnten nicht geschrieben werden !");
        EXPECT_EQ(shown_messages[0].caption, "Ein Fehler trat auf !");
        EXPECT_EQ(shown_messages[0].icon, QMessageBox::Warning);
        EXPECT_FALSE(fs::exists(h.home.root / "no such dir"));
    }
    {
        SCOPED_TRACE("a directory where the file belongs");
        Home h(0);
        load_highscores();
        fs::create_directory(h.file());
        // The file inside shows that the failed save neither emptied the directory nor put a file
        // in its place.
        write_bytes(h.file() / "inside", "kept");
        EXPECT_FALSE(save_highscores());
        ASSERT_EQ(shown_messages.size(), 1u);
        EXPECT_EQ(shown_messages[0].text, "File error: Highscores could not be written !");
        EXPECT_EQ(shown_messages[0].caption, "An error occured !");
        EXPECT_EQ(read_bytes(h.file() / "inside"), "kept");
    }
    // Root may write in spite of the permission bits, so the save would not fail for it.
    if (geteuid() != 0) {
        SCOPED_TRACE("read-only data directory");
        Home h(0);
        const std::string old = line("Old", "00000000000000000001", "001");
        write_bytes(h.file(), old);
        load_highscores();
        // Gives the save a result to write; with nothing entered it would leave the file alone and
        // report success.
        ASSERT_TRUE(insert_result("New", 5000, 2));
        fs::permissions(h.home.work, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(save_highscores());
        // Removing files needs write permission on their directory, so it is given back before h
        // ends.
        fs::permissions(h.home.work, fs::perms::owner_all);
        EXPECT_EQ(read_bytes(h.file()), old);
        EXPECT_EQ(shown_messages.size(), 1u);
    }
}

TEST(records_highscores, LevelsThatWouldLeaveTheirColumnsAreBounded) {
    Home h(0);
    load_highscores();
    highscores.levels[0] = 1000;
    highscores.levels[1] = -100;
    highscores.scores[2] = INT_MIN;
    ASSERT_TRUE(save_highscores());
    const std::string bytes = read_bytes(h.file());
    ASSERT_EQ(bytes.size(), 550u);
    EXPECT_EQ(bytes.substr(50, 5), "999\r\n");
    EXPECT_EQ(bytes.substr(55 + 50, 5), "-99\r\n");
    // The third line starts at 110 and its score at 140. INT_MIN needs 11 of the 20 columns, so
    // scores need no such limit.
    EXPECT_EQ(bytes.substr(110 + 30, 20), "-0000000002147483648");
    load_highscores();
    // The file was written in the table's order, with INT_MIN on the third line; the load sorts it
    // down to the last rank.
    EXPECT_EQ(highscores.scores[9], INT_MIN);
}
