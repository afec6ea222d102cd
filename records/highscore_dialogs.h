#pragma once
// The two dialogs of the highscore table: the new-highscore dialog, which asks a player whose
// result qualifies for a name, and the table dialog with its import. offer_result (a window
// service the engine calls at the end of every game) runs them in turn.
#include "records/highscores.h"

// The table dialog, modal, owned by the main window; sorts the table first.
void show_highscore_table();

// The new-highscore dialog for a result: the name the player entered, as Windows-1252 bytes
// filled with blanks to 30. Its Export button also writes the export file for the result.
HighscoreName ask_highscore_name(int score, int level);
