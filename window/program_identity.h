#pragma once
// The name under which desktops know the running game: its X11 class and its Wayland app id.
#include <string>

// "Kreisla" for a file whose stem (the name before its first dot) is Kreisla, "Whirlytiles" for
// Whirlytiles, in any case: "kreisla", "Kreisla.exe", "KREISLA.EXE". Any other name goes by the language.
std::string program_class_name(const std::string& file_name, bool german);

// Sets the application name (Qt's X11 class) and the desktop file name (the Wayland app id) from
// the running file's name. Must run before the first window is shown.
void apply_program_identity();
