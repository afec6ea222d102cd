#pragma once
// The one game timer on the main window, and the window's close.
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the game timer at the period, replacing one that runs; false when none can be started.
bool start_game_timer(int period_ms);
void stop_game_timer();
// Closes the main window as its close box does: the whole shut-down runs before it returns.
void close_game_window();
