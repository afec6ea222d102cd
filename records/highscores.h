#pragma once
// The ten best results: the process-wide table and the highscore file "highs.kla" of the data
// directory. Names are kept as the file holds them, 30 single-byte Windows-1252 characters,
// so that files move between installations byte for byte; convert for display and entry with
// the helpers below.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int highscore_rows = 10;
inline constexpr int highscore_name_length = 30;

// 30 Windows-1252 bytes, filled on the right with blanks, and a terminating zero.
using HighscoreName = std::array<char, highscore_name_length + 1>;

struct HighscoreEntry {
    HighscoreName name;
    int score;
    int level;
};

// Index 0 is rank 1. Outside the operations below the rows stand in descending score, rows of
// equal score in the order they came into the table.
struct HighscoreTable {
    std::array<HighscoreName, highscore_rows> names;
    std::array<int, highscore_rows> scores;
    std::array<int, highscore_rows> levels;
};

extern HighscoreTable highscores;
// The results and imported rows that entered the table since it was loaded or last saved, in the
// order they entered: what a save enters into the file as it stands on disk then, so that two
// copies of the game keep each other's results.
extern std::vector<HighscoreEntry> unsaved_results;

// ---- The table ------------------------------------------------------------------------------

// A stable sort of the ten rows by descending score.
void sort_highscores();
void sort_highscore_table(HighscoreTable& table);
// Enters a row into a table by the rule of insert_result; records nothing as unsaved.
bool enter_result(HighscoreTable& table, const HighscoreEntry& entry);
// Whether a result with this score would enter the table (sorts it first).
bool qualifies(int score);
// Enters a result below every row of the same score when it beats at least one row; the row at
// rank 10 drops out. The name is taken as Windows-1252 bytes, cut or filled with blanks to 30.
// An entered result is also kept in unsaved_results until a save has put it into the file.
bool insert_result(std::string_view name, int score, int level);
// The placeholder row of slot i: the empty-entry text of the current language, 10 + 200 * i, 0.
HighscoreEntry placeholder_entry(int slot);

// ---- The file -------------------------------------------------------------------------------

// "highs.kla" in the data directory (data_file_path); empty when the copy has none, and then
// nothing is read and every save fails.
std::string highscore_file_path();
// Fills the table from the highscore file, placeholder rows for missing lines, and sorts it.
// A missing, unreadable or odd file is no error and shows nothing. Nothing is unsaved after it.
void load_highscores();
// Puts this copy's unsaved results into the highscore file: under the directory's lock it reads
// the file as it is now (another copy may have written it since), enters the unsaved results
// into that table, replaces the file atomically (in place where that would change the file's
// owner or its folder may not be written) and takes the merged table as its own. With
// nothing unsaved an existing file is left untouched; a missing one is written from the table.
// Links on the way must be the user's own, and the file one the user may write. The file is
// never replaced without the lock: when another copy keeps it (busy), the results stay unsaved
// for the next save. Shows nothing, so a shut-down without a display can call it.
enum class HighscoreSave { saved, busy, failed };
HighscoreSave save_highscores_now();
// save_highscores_now, and when it failed the warning IDS_WRITE_FAILED (the old file stays
// whole); a busy lock only keeps the results for later. Run when a result or an import has
// entered the table.
bool save_highscores();
// The last save, at shut-down: the warning whenever results are still unsaved after it.
bool save_highscores_at_exit();

// Up to ten rows read from a file in the highscore format, in file order: one per line piece of
// at most 54 characters (a CR LF, a lone LF or a lone CR ends a line). False when the path is
// not a regular file that can be opened; reading never blocks and reads no more than ten lines.
bool read_highscore_file(const std::string& path, std::vector<HighscoreEntry>& entries);
// The same from bytes already in memory.
std::vector<HighscoreEntry> parse_highscore_lines(std::string_view bytes);
// The exact bytes of the file for the table: ten lines of 53 characters and CR LF.
std::string highscore_file_bytes(const HighscoreTable& table);

// ---- Names ----------------------------------------------------------------------------------

// Cut or filled with blanks to 30 bytes. Zero, CR and LF bytes become blanks: they would break
// the file's fixed lines.
HighscoreName make_highscore_name(std::string_view windows_1252);
// Whether a name may hold this byte: any but the control characters 0x00-0x1F and 0x7F (a
// terminal showing the file would act on them). The upper half stays as it is, the five bytes
// Windows-1252 leaves undefined among them: a copy of the game on another code page wrote them
// as letters of its own (0x8D and 0x9D are T and t with caron in Central European files).
bool enterable_name_byte(unsigned char c);
// A name with every byte it may not hold turned into '?'. Applied to typed and imported names
// alike (what the name field gives never holds such a byte).
std::string enterable_name(std::string_view windows_1252);
// Windows-1252 to UTF-8 for display; the five bytes Windows-1252 leaves undefined show as U+FFFD.
std::string windows_1252_to_utf8(std::string_view text);
// UTF-8 to Windows-1252 for entry: one byte per character. A character Windows-1252 cannot hold,
// a control character or a byte that is not UTF-8 becomes '?'.
std::string utf8_to_windows_1252(std::string_view text);
// The name as UTF-8, with its trailing blanks.
std::string highscore_name_utf8(const HighscoreName& name);
