// The highscore file of the data directory from any bytes: read_highscore_file reads what the
// lines hold, load_highscores makes a sorted table of ten rows, importing the same file keeps it
// sorted, and the table saved at exit reads back exactly.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/dialogs/message_box.h"
#include "records/highscore_import.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "tests/support/highscore_table.h"

namespace {

// An imported name keeps every byte as read but the control characters, which become '?'.
HighscoreName as_imported_name(const HighscoreName& read) {
    HighscoreName name = read;
    for (int i = 0; i < highscore_name_length; ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x20 || b == 0x7F)
            name[i] = '?';
    }
    return name;
}

bool same(const HighscoreEntry& a, const HighscoreEntry& b) {
    return a.name == b.name && a.score == b.score && a.level == b.level;
}

std::vector<HighscoreEntry> table_rows() {
    std::vector<HighscoreEntry> rows;
    for (int i = 0; i < highscore_rows; ++i)
        rows.push_back(highscore_entry(i));
    return rows;
}

void check_sorted(const std::vector<HighscoreEntry>& rows) {
    FUZZ_CHECK(rows.size() == static_cast<std::size_t>(highscore_rows));
    for (std::size_t i = 1; i < rows.size(); ++i)
        FUZZ_CHECK(rows[i - 1].score >= rows[i].score);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    settings.data_path = (fuzz::home() / "data").string();
    std::filesystem::create_directories(settings.data_path);
    settings.german = 1;
    end_message_boxes();  // no display: a failed save says so on standard error
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = highscore_file_path();
    fuzz::write_bytes(path, bytes);

    // The file reads as its bytes do, however much of it lies past the ten lines.
    std::vector<HighscoreEntry> entries;
    FUZZ_CHECK(read_highscore_file(path, entries));
    const std::vector<HighscoreEntry> parsed = parse_highscore_lines(bytes);
    FUZZ_CHECK(entries.size() == parsed.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        FUZZ_CHECK(same(entries[i], parsed[i]));

    // Loading: the file's rows, placeholders for the missing slots, in a stable descending order.
    load_highscores();
    std::vector<HighscoreEntry> expected;
    for (int i = 0; i < highscore_rows; ++i)
        expected.push_back(i < static_cast<int>(parsed.size()) ? parsed[i] : placeholder_entry(i));
    std::stable_sort(expected.begin(), expected.end(),
                     [](const HighscoreEntry& a, const HighscoreEntry& b) { return a.score > b.score; });
    const std::vector<HighscoreEntry> loaded = table_rows();
    for (int i = 0; i < highscore_rows; ++i)
        FUZZ_CHECK(same(loaded[i], expected[i]));

    // Importing the same file: still ten sorted rows, each from the table or from the file, its
    // names with their control characters as '?' and every other byte as read.
    FUZZ_CHECK(import_highscore_file(path));
    const std::vector<HighscoreEntry> imported = table_rows();
    check_sorted(imported);
    std::vector<HighscoreEntry> as_imported;
    for (const HighscoreEntry& row : parsed)
        as_imported.push_back({as_imported_name(row.name), row.score, row.level});
    for (const HighscoreEntry& row : imported) {
        const auto is_row = [&](const HighscoreEntry& other) { return same(row, other); };
        FUZZ_CHECK(std::any_of(loaded.begin(), loaded.end(), is_row) ||
                   std::any_of(as_imported.begin(), as_imported.end(), is_row));
    }

    // Saved and loaded at the next start: the same table. A save with nothing entered leaves the
    // file as it was.
    const bool entered = !unsaved_results.empty();
    FUZZ_CHECK(save_highscores());
    if (!entered) {
        std::vector<HighscoreEntry> again;
        FUZZ_CHECK(read_highscore_file(path, again) && again.size() == parsed.size());
        FUZZ_CHECK(std::filesystem::file_size(path) == size);
        return 0;
    }
    FUZZ_CHECK(std::filesystem::file_size(path) == 550u);
    load_highscores();
    const std::vector<HighscoreEntry> reloaded = table_rows();
    for (int i = 0; i < highscore_rows; ++i) {
        FUZZ_CHECK(reloaded[i].name == imported[i].name);
        FUZZ_CHECK(reloaded[i].score == imported[i].score);
        FUZZ_CHECK(reloaded[i].level == std::clamp(imported[i].level, -99, 999));
    }
    return 0;
}
