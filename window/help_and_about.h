#pragma once
// The help files of the current language and the About dialog.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// "Kreisla.hlp" or "Whirlytiles.hlp" in the data directory (data_file_path); the packaged copy
// reads the installed file when its data directory has none, or when it has no data directory.
std::string help_file_path();
void show_help_contents();
void show_help_topic(const std::string& keyword);

void show_about_dialog();
