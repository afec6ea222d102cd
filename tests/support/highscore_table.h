#pragma once
// The highscore table as a test reads, sets and saves it: a row as a record, and a save that
// only says whether it went through.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>

#include "records/highscores.h"

// Whether save_highscores_now saved (neither busy nor failed).
inline bool save_highscores_quietly() { return save_highscores_now() == HighscoreSave::saved; }

// Row index (0 is rank 1) of the process's table as a record, read and set.
inline HighscoreEntry highscore_entry(int index) {
    const auto row = static_cast<std::size_t>(index);
    return HighscoreEntry{highscores.names[row], highscores.scores[row], highscores.levels[row]};
}
inline void set_highscore_entry(int index, const HighscoreEntry& entry) {
    const auto row = static_cast<std::size_t>(index);
    highscores.names[row] = entry.name;
    highscores.scores[row] = entry.score;
    highscores.levels[row] = entry.level;
}
