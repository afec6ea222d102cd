#pragma once
// Which copy of the game is running, and the name under which desktops know it: its X11 class
// and its Wayland app id, its data directory and where its help files are found.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// The id of the system's packaged game: its desktop entry, metainfo and icons are named by it,
// and its window carries it as X11 class and Wayland app id.
inline constexpr const char* packaged_app_id = "de.brimtide.Kreisla";

// "Kreisla" for a file whose stem (the name before its first dot) is Kreisla, "Whirlytiles" for
// Whirlytiles, in any case: "kreisla", "Kreisla.exe", "KREISLA.EXE". Any other name goes by the language.
std::string program_class_name(const std::string& file_name, bool german);

// The packaged copy is the program at the path the system's package installs it to, fixed when
// the game is configured (CMake's install prefix, then games/kreisla). Every other copy, one the
// setup installed into a player's folder or a build tree, is a copy of its own.
bool is_packaged_program(const std::string& running_program, const std::string& packaged_program);
bool packaged_copy();

// Sets the application name (Qt's X11 class) and the desktop file name (the Wayland app id):
// packaged_app_id for the packaged copy, else from the running file's name. Must run before the
// first window is shown.
void apply_program_identity();

// The data directory of the packaged copy: "kreisla" in the player's data home, made (mode 0700,
// with the data home if that is missing too) when it is not there. Empty for every other copy,
// whose data directory stays its start directory or "DataPath", and when no home can be found.
std::string packaged_data_directory();
// "kreisla" in DATA_HOME, made as above; empty when it is missing and cannot be made.
std::string own_data_directory(const std::string& data_home);

// Where the help file NAME is read from: the data directory; for the packaged copy the help files
// installed with it (INSTALLED_DIR) when the data directory holds none of that name.
std::string help_file_in(const std::string& data_path, const std::string& name, bool packaged,
                         const std::string& installed_dir);
// The installed help files' directory of the packaged copy.
std::string packaged_help_directory();
