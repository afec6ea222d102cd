#pragma once
// Creation of the main window and its first show.
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's creation steps; false when it closed itself on the way (no memory for the board).
bool create_main_window();

// Shows the window at its saved rectangle, paints it at once and arms the accelerator keys.
void show_main_window();
