// The table of the ten best results: sorting, the entry test and entering a result.
#include <algorithm>
#include <numeric>

#include "engine/window_services.h"
#include "records/highscores.h"
#include "resources/ids.h"

HighscoreTable highscores{};

HighscoreEntry highscore_entry(int index) {
    return HighscoreEntry{highscores.names[index], highscores.scores[index], highscores.levels[index]};
}

void set_highscore_entry(int index, const HighscoreEntry& entry) {
    highscores.names[index] = entry.name;
    highscores.scores[index] = entry.score;
    highscores.levels[index] = entry.level;
}

HighscoreEntry placeholder_entry(int slot) {
    return HighscoreEntry{make_highscore_name(utf8_to_windows_1252(load_text(IDS_EMPTY_ENTRY))), 10 + 200 * slot, 0};
}

void sort_highscores() {
    std::array<HighscoreEntry, highscore_rows> rows;
    for (int i = 0; i < highscore_rows; ++i)
        rows[i] = highscore_entry(i);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const HighscoreEntry& a, const HighscoreEntry& b) { return a.score > b.score; });
    for (int i = 0; i < highscore_rows; ++i)
        set_highscore_entry(i, rows[i]);
}

namespace {

// The first rank whose score the result beats; -1 when it beats none.
int insertion_slot(int score) {
    sort_highscores();
    for (int p = 0; p < highscore_rows; ++p)
        if (highscores.scores[p] < score)
            return p;
    return -1;
}

}  // namespace

bool qualifies(int score) { return insertion_slot(score) >= 0; }

bool insert_result(std::string_view name, int score, int level) {
    const int p = insertion_slot(score);
    if (p < 0)
        return false;
    for (int i = highscore_rows - 1; i > p; --i)
        set_highscore_entry(i, highscore_entry(i - 1));
    set_highscore_entry(p, HighscoreEntry{make_highscore_name(name), score, level});
    return true;
}
