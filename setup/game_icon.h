#pragma once
// The game's own icon for the launchers, installed for the user in the hicolor icon theme.
//
// The distribution carries the icon as "icon<size>.png" at each size it is drawn in; each goes to
// $XDG_DATA_HOME/icons/hicolor/<size>x<size>/apps/ under one name that the launchers give.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// The theme name of the game's icon (both languages share it).
constexpr const char* game_icon_name = "brimtide-kreisla97";

// Installs every icon of the distribution in source_dir (a file whose picture is not of the size
// its name says is left out); true when at least one is installed.
bool install_game_icons(const std::string& source_dir);

// Deletes the installed icon at every size; the theme's folders stay.
void remove_game_icons();
