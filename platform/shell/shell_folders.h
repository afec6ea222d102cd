#pragma once
// The user's special folders, as the freedesktop conventions name them.
//
//   desktop     XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Desktop
//   start_menu  $XDG_DATA_HOME/applications (the menu's launchers)
//   startup     $XDG_CONFIG_HOME/autostart (launchers started at log-in)
//
// An XDG_*_HOME variable that is unset, empty or not absolute counts as unset (~/.local/share,
// ~/.config). Paths never end in "/". The folders are named, not created.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

enum class ShellFolder { desktop, start_menu, startup };

// The config and data homes by the rules above (the home directory is file_home_directory's);
// empty when the home directory cannot be found.
std::string shell_config_home();
std::string shell_data_home();

// The folder's path; empty when the home directory cannot be found.
std::string shell_folder_path(ShellFolder folder);
