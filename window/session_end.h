#pragma once
// The game ends in order however its session ends. A termination signal or the main window
// destroyed by another client closes the window as its close box does, so the whole shut-down
// runs. An exit that bypasses the shut-down (Qt ends the process when the X connection breaks)
// still saves the window rectangle and the highscores, without trying to show a box.
// SPDX-License-Identifier: GPL-3.0-or-later

// Once the main window exists. Everything above holds from then on.
void install_session_end();

// What an exit that bypassed the shut-down runs (install_session_end registers it).
void save_on_abrupt_exit();
