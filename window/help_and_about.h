#pragma once
// The help files of the current language and the About dialog.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// data_path, a '/' unless it already ends in one, then "Kreisla.hlp" or "Whirlytiles.hlp"; the
// packaged copy reads the installed file when its data directory has none.
std::string help_file_path();
void show_help_contents();
void show_help_topic(const std::string& keyword);

void show_about_dialog();
