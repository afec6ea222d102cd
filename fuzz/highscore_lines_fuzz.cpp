// The highscore lines from any bytes: at most ten rows, names that cannot break a line, rows
// that survive being written and read again, and names that show as UTF-8.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/files/text_utf8.h"
#include "records/highscores.h"

namespace {

// What a name byte becomes after showing it and typing it back: itself, or '?' for a control
// character and the five bytes that Windows-1252 leaves undefined.
char shown_and_typed(char c) {
    const auto b = static_cast<unsigned char>(c);
    const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    return (b < 0x20 || b == 0x7F || undefined) ? '?' : c;
}

void check_name(const HighscoreName& name) {
    FUZZ_CHECK(name[highscore_name_length] == '\0');
    for (int i = 0; i < highscore_name_length; ++i)
        FUZZ_CHECK(name[i] != '\0' && name[i] != '\r' && name[i] != '\n');
    const std::string shown = highscore_name_utf8(name);
    FUZZ_CHECK(is_valid_utf8(shown));
    const std::string typed = utf8_to_windows_1252(shown);
    FUZZ_CHECK(typed.size() == static_cast<std::size_t>(highscore_name_length));
    for (int i = 0; i < highscore_name_length; ++i)
        FUZZ_CHECK(typed[i] == shown_and_typed(name[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<HighscoreEntry> entries = parse_highscore_lines(bytes);

    FUZZ_CHECK(entries.size() <= static_cast<std::size_t>(highscore_rows));
    const bool only_a_mark = bytes.empty() || bytes == "\xEF\xBB\xBF";
    FUZZ_CHECK(entries.empty() == only_a_mark);
    for (const HighscoreEntry& entry : entries)
        check_name(entry.name);

    // Written as the game writes them and read again, the rows come back; only a level too wide
    // for its three columns is bounded.
    HighscoreTable table{};
    for (int i = 0; i < highscore_rows; ++i) {
        const bool read = i < static_cast<int>(entries.size());
        table.names[i] = read ? entries[i].name : make_highscore_name("row");
        table.scores[i] = read ? entries[i].score : i;
        table.levels[i] = read ? entries[i].level : 0;
    }
    const std::string file = highscore_file_bytes(table);
    FUZZ_CHECK(file.size() == 550u);
    const std::vector<HighscoreEntry> again = parse_highscore_lines(file);
    FUZZ_CHECK(again.size() == static_cast<std::size_t>(highscore_rows));
    for (int i = 0; i < highscore_rows; ++i) {
        FUZZ_CHECK(file.compare(static_cast<std::size_t>(i) * 55 + 53, 2, "\r\n") == 0);
        FUZZ_CHECK(again[i].name == table.names[i]);
        FUZZ_CHECK(again[i].score == table.scores[i]);
        FUZZ_CHECK(again[i].level == std::clamp(table.levels[i], -99, 999));
    }
    return 0;
}
