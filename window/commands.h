#pragma once
// Commands of the menu and the keys: the menu and the keys themselves, the guard around the
// commands, the command table and the language.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>

// Runs something that may reach the engine (a tick, a command) as one operation. Commands from
// the menu or the keys that arrive while one runs (a box or dialog of its nested loop is open)
// wait until the outermost operation has returned, then run in their order.
void run_operation(const std::function<void()>& operation);

// A command chosen in the menu or by a key. Dropped when the window is gone, or when a box of
// its own is open with no operation running below it.
void run_command(int id);

// Runs a modal dialog with the game paused around it; a game paused before stays paused.
void run_paused(const std::function<void()>& dialog);

// The command table: menu items and accelerator keys arrive here.
bool dispatch_command(int id);

// Flips the language, saves it, refreshes the score, the title and the menu.
void switch_language();

// Puts the menu of the current language on the window, replacing the old one. Its items run
// their commands through run_command.
void install_menu();

// The accelerator keys of the table on the main window, window-scoped, each through run_command.
void install_accelerators();
