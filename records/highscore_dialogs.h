#pragma once
// The two dialogs of the highscore table: the new-highscore dialog, which asks a player whose
// result qualifies for a name, and the table dialog with its import. offer_highscore runs them
// in turn at the end of every game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/highscores.h"

// The table dialog, modal, owned by the main window; sorts the table first.
void show_highscore_table();

// The new-highscore dialog for a result: the name the player entered, as Windows-1252 bytes
// filled with blanks to 30. Its Export button also writes the export file for the result.
HighscoreName ask_highscore_name(int score, int level);

// The end of a game: a result that qualifies is named by the player, entered and saved at once,
// and the table shown.
void offer_highscore(int score, int level);
