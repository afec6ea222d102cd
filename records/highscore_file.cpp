// The highscore file: ten fixed-column lines of name, score and level, CR LF on every platform.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

#include "platform/files/file_lock.h"
#include "platform/files/file_read.h"
#include "platform/files/file_replace.h"
#include "platform/files/file_system.h"
#include "platform/dialogs/message_box.h"
#include "records/data_home.h"
#include "records/dialog_context.h"
#include "records/game_text.h"
#include "records/highscores.h"
#include "records/number_field.h"
#include "records/settings.h"
#include "resources/ids.h"

namespace {

// A line is read in pieces of at most 54 characters, the line end counting as one.
constexpr std::size_t piece_characters = 54;
// Ten pieces of 53 characters and CR LF, after a byte-order mark: nothing past this is ever used.
constexpr std::size_t max_bytes = 3 + highscore_rows * (piece_characters + 1);

constexpr int score_column = 30, level_column = 50;
constexpr std::size_t score_width = 20, level_width = 3;
// Name, score and level as the game writes them, without the line end.
constexpr std::size_t line_characters = score_column + score_width + level_width;

HighscoreEntry parse_line(std::string_view line) {
    return HighscoreEntry{make_highscore_name(line.substr(0, std::min<std::size_t>(line.size(), highscore_name_length))),
                          number_field(line, score_column, score_width), number_field(line, level_column, level_width)};
}

// A save waits this long for another copy that holds the directory's lock, and up to the longer
// time while that copy still works (on a slow disk each of its writes takes seconds). Past it
// the results stay unsaved for a later save: the file is never replaced without the lock.
constexpr int lock_wait_ms = 5000;
constexpr int lock_wait_working_ms = 20000;

// The placeholder rows as this copy made them at its start, in the language of that moment: a
// save fills the file's missing lines with them, so a placeholder keeps its language.
std::array<HighscoreEntry, highscore_rows> loaded_placeholders{};

// Ten rows from the lines of a file, placeholder rows where lines are missing, sorted.
HighscoreTable table_of(const std::vector<HighscoreEntry>& entries,
                        const std::array<HighscoreEntry, highscore_rows>& placeholders) {
    HighscoreTable table{};
    for (int i = 0; i < highscore_rows; ++i) {
        const HighscoreEntry row = i < static_cast<int>(entries.size()) ? entries[i] : placeholders[i];
        table.names[i] = row.name;
        table.scores[i] = row.score;
        table.levels[i] = row.level;
    }
    sort_highscore_table(table);
    return table;
}

}  // namespace

std::vector<HighscoreEntry> parse_highscore_lines(std::string_view bytes) {
    std::vector<HighscoreEntry> entries;
    std::size_t pos = 0;
    // A byte-order mark from a text editor would shift every column of the first line. In a
    // line of the game's own length the same three bytes are the start of a name ("ï»¿").
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF" && std::min(bytes.find_first_of("\r\n"), bytes.size()) != line_characters)
        pos = 3;
    while (entries.size() < highscore_rows && pos < bytes.size()) {
        std::string piece;
        while (piece.size() < piece_characters && pos < bytes.size()) {
            const char c = bytes[pos++];
            if (c == '\n')
                break;
            if (c == '\r') {
                if (pos < bytes.size() && bytes[pos] == '\n')
                    ++pos;
                break;
            }
            piece += c;
        }
        entries.push_back(parse_line(piece));
    }
    return entries;
}

bool read_highscore_file(const std::string& path, std::vector<HighscoreEntry>& entries) {
    std::string bytes;
    entries.clear();
    const FileRead read = file_read_regular(path, max_bytes, bytes);
    // A read error ends the file as its end does: the lines so far still count.
    if (read == FileRead::missing || read == FileRead::refused)
        return false;
    entries = parse_highscore_lines(bytes);
    return true;
}

std::string highscore_file_bytes(const HighscoreTable& table) {
    std::string out;
    for (int i = 0; i < highscore_rows; ++i) {
        const HighscoreName name = make_highscore_name(std::string_view(table.names[i].data(), highscore_name_length));
        out.append(name.data(), highscore_name_length);
        // A level of more than three characters would push the line out of its columns.
        const int level = std::clamp(table.levels[i], -99, 999);
        char numbers[40];
        std::snprintf(numbers, sizeof numbers, "%020ld%03d\r\n", static_cast<long>(table.scores[i]), level);
        out += numbers;
    }
    return out;
}

std::string highscore_file_path() { return data_file_path("highs.kla"); }

void load_highscores() {
    const std::string path = highscore_file_path();
    // What a copy killed in the middle of a save left beside the file.
    remove_abandoned_temporaries(path);
    remove_abandoned_temporaries(data_file_path("highs.exp"));
    for (int i = 0; i < highscore_rows; ++i)
        loaded_placeholders[i] = placeholder_entry(i);
    std::vector<HighscoreEntry> entries;
    read_highscore_file(path, entries);
    highscores = table_of(entries, loaded_placeholders);
    unsaved_results.clear();
}

HighscoreSave save_highscores_now() {
    std::string bytes;
    // With nothing to add an existing file stays as it is, whoever owns it: nothing is lost.
    if (unsaved_results.empty()) {
        const FileRead read = file_read_regular(highscore_file_path(), max_bytes, bytes);
        if (read == FileRead::ok || read == FileRead::longer)
            return HighscoreSave::saved;
        bytes.clear();
    }
    std::string target;
    // Only the user's own links are followed, and only a file the user may write is replaced.
    if (!file_write_target(highscore_file_path(), target))
        return HighscoreSave::failed;
    DirectoryLock lock;
    if (!lock_directory(file_parent_directory(target), lock_wait_ms, lock_wait_working_ms, lock)) {
        // Another copy keeps the lock (or the directory cannot be locked at all): writing now
        // could drop that copy's results or lose these, so they wait for a later save.
        if (file_is_directory(file_parent_directory(target)))
            return HighscoreSave::busy;
        return HighscoreSave::failed;
    }
    const FileRead read = file_read_regular(target, max_bytes, bytes);
    HighscoreTable merged = highscores;
    if (read == FileRead::ok || read == FileRead::longer) {
        // Another copy may have saved since this one loaded: its rows are kept, this copy's
        // results enter among them. A copy that added nothing leaves the file as it is.
        if (unsaved_results.empty())
            return HighscoreSave::saved;
        merged = table_of(parse_highscore_lines(bytes), loaded_placeholders);
        for (const HighscoreEntry& entry : unsaved_results)
            enter_result(merged, entry);
    } else if (read != FileRead::missing) {
        // A file that cannot be read whole is not written over: its rows would be lost.
        return HighscoreSave::failed;
    }
    // A file shared by the players of a machine stays theirs: where replacing it would give it to
    // this user, or its folder may not be written, it is written in place (still under the lock).
    if (!file_replace_keeping_owner(target, highscore_file_bytes(merged)))
        return HighscoreSave::failed;
    highscores = merged;
    unsaved_results.clear();
    return HighscoreSave::saved;
}

namespace {

void warn_write_failed() {
    show_message_box(dialog_context.owner, game_text(IDS_WRITE_FAILED), game_text(IDS_ERROR), MessageBoxKind::warning);
}

}  // namespace

bool save_highscores() {
    switch (save_highscores_now()) {
    case HighscoreSave::saved: return true;
    case HighscoreSave::busy: return false;  // kept for the next save; warned of at the end
    case HighscoreSave::failed: break;
    }
    warn_write_failed();
    return false;
}

bool save_highscores_at_exit() {
    if (save_highscores_now() == HighscoreSave::saved)
        return true;
    warn_write_failed();
    return false;
}
