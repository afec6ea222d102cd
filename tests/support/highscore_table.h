#pragma once
// The highscore table as a test saves it, when all it asks is whether the save went through.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/highscores.h"

// Whether save_highscores_now saved (neither busy nor failed).
inline bool save_highscores_quietly() { return save_highscores_now() == HighscoreSave::saved; }
