#pragma once
// What a screen reader finds in the main window: the board as a table of named cells beside the
// status bar, the next piece in words, menu items named without their shortcut column.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// Before the window's widgets exist: how the reader is to see them.
void install_game_accessibility();

// The names the reader gets, in the current language.
std::string board_accessible_name();
std::string cell_accessible_name(int column, int row);
std::string next_piece_description();

// The engine changed these cells (half-open); a reader that looked at them hears of it a moment
// later. With no reader running nothing is done.
void board_cells_changed(int c0, int r0, int c1, int r1);
