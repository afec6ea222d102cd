#pragma once
// The end of a game and the highscore table.
// SPDX-License-Identifier: GPL-3.0-or-later

// Offers a finished game's score and level to the table (the name dialog, then the table), once
// per game, and not after the shut-down.
void offer_game_result(int score, int level);
