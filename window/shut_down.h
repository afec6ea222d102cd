#pragma once
// The main window's shut-down.
// SPDX-License-Identifier: GPL-3.0-or-later

// Timer, preview, board, window rectangle, highscores, menu; runs once.
void destroy_main_window();
