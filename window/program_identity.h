#pragma once
// Which copy of the game is running, and the name under which desktops know it: its X11 class
// and its Wayland app id, and where its help files are found.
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

// Where the help file NAME is read from: OWN, the file of that name in the data directory
// (data_file_path); for the packaged copy the help files installed with it (INSTALLED_DIR) when
// there is no such file or no data directory (OWN empty).
std::string help_file_in(const std::string& own, const std::string& name, bool packaged,
                         const std::string& installed_dir);
// The installed help files' directory of the packaged copy.
std::string packaged_help_directory();
