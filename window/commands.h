#pragma once
// Commands of the menu and the keys, and the pieces of the main window they use.
#include <functional>
#include <string>

// Runs something that may reach the engine (a tick, a command) as one operation. Commands from
// the menu or the keys that arrive while one runs (a box or dialog of its nested loop is open)
// wait until the outermost operation has returned, then run in their order.
void run_operation(const std::function<void()>& operation);

// A command chosen in the menu or by a key. Dropped when the window is gone, or when a box of
// its own is open with no operation running below it.
void run_command(int id);

// Runs a modal dialog with the game paused around it; a game paused before stays paused.
void run_paused(const std::function<void()>& dialog);

// Flips the language, saves it, refreshes the score, the title and the menu.
void switch_language();

// data_path, a '/' unless it already ends in one, then "Kreisla.hlp" or "Whirlytiles.hlp"; the
// packaged copy reads the installed file when its data directory has none.
std::string help_file_path();
void show_help_contents();
void show_help_topic(const std::string& keyword);

void show_about_dialog();
