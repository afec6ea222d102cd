// The table of the ten best results: sorting, the entry test and entering a result.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <numeric>
#include <vector>

#include "records/dialog_context.h"
#include "records/game_text.h"
#include "records/highscores.h"
#include "resources/ids.h"

// Keeps the ranks in descending score and puts a new result at the rank it earns. Both the entry
// test and the entering go through insertion_slot, which sorts the table before it searches.
// insert_result works on the shared table, queues the row for the next save and then signals the
// change; enter_result does neither, so it also suits other tables.
HighscoreTable highscores{};
std::vector<HighscoreEntry> unsaved_results;

HighscoreEntry placeholder_entry(int slot) {
    // Slot 0 gives 10 points and slot 9 gives 1810, so higher slots rank higher once sorted.
    return HighscoreEntry{make_highscore_name(utf8_to_windows_1252(game_text(IDS_EMPTY_ENTRY))), 10 + 200 * slot, 0};
}

namespace {

HighscoreEntry row_of(const HighscoreTable& table, int index) {
    return HighscoreEntry{table.names[index], table.scores[index], table.levels[index]};
}

void set_row(HighscoreTable& table, int index, const HighscoreEntry& entry) {
    table.names[index] = entry.name;
    table.scores[index] = entry.score;
    table.levels[index] = entry.level;
}

// The first rank whose score the result beats; -1 when it beats none.
int insertion_slot(HighscoreTable& table, int score) {
    sort_highscore_table(table);
    // The strict comparison puts a tie below its equals: with 500, 300, 300, 100, a score of 300
    // gets index 3.
    for (int p = 0; p < highscore_rows; ++p)
        if (table.scores[p] < score)
            return p;
    return -1;
}

}  // namespace

void sort_highscore_table(HighscoreTable& table) {
    std::array<HighscoreEntry, highscore_rows> rows;
    for (int i = 0; i < highscore_rows; ++i)
        rows[i] = row_of(table, i);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const HighscoreEntry& a, const HighscoreEntry& b) { return a.score > b.score; });
    for (int i = 0; i < highscore_rows; ++i)
        set_row(table, i, rows[i]);
}

bool enter_result(HighscoreTable& table, const HighscoreEntry& entry) {
    const int p = insertion_slot(table, entry.score);
    if (p < 0)
        return false;
    // Moves from the bottom up, so each row is copied down before it is overwritten.
    for (int i = highscore_rows - 1; i > p; --i)
        set_row(table, i, row_of(table, i - 1));
    set_row(table, p, entry);
    return true;
}

void sort_highscores() { sort_highscore_table(highscores); }

bool qualifies(int score) { return insertion_slot(highscores, score) >= 0; }

bool insert_result(std::string_view name, int score, int level) {
    const HighscoreEntry entry{make_highscore_name(name), score, level};
    if (!enter_result(highscores, entry))
        return false;
    unsaved_results.push_back(entry);
    if (dialog_context.table_changed)
        dialog_context.table_changed();
    return true;
}
