#pragma once
// The Difficulty command (F6), run with the game paused around it: may end a running game, runs
// the options dialog and sets up a new, empty board for the new size.
// SPDX-License-Identifier: GPL-3.0-or-later
void run_difficulty_command();
