#pragma once
// Launchers for the installed game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell/shell_folders.h"

#include <string>

// The launcher's file name in a folder: "Kreisla.desktop" or "Whirlytiles.desktop".
std::string shortcut_file_name();

// Writes a launcher for the installed program (install_dir, ending in "/") into the folder.
// Nothing is reported: a folder that cannot be named or written simply gets no launcher.
void create_shortcut(ShellFolder folder);
