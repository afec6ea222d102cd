#pragma once
// The installation directory: the proposal shown in the path dialog, and what becomes of the
// text the user typed there.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// home + "/Kreisla" (German) or "/Whirlytiles"; while a directory of that name exists, its last
// letter becomes 0, then 1 ... 9, and finally ":", where the search ends whatever exists.
std::string propose_install_path(bool german);

// The directory a typed path names: trailing "/" removed, "~" or "~/..." taken from the home
// directory, "~user" or "~user/..." from that user's (an unknown user is refused), a relative
// path taken relative to the home directory (where the proposal lies; the working directory is
// wherever the setup happened to be started). False for a text that
// cannot name the installation: empty (or "/" alone), holding a control character or bytes that
// are not UTF-8, or so long that the game could not read its files' paths back.
bool typed_install_path(const std::string& typed, std::string& install_dir);

// False for a directory that another user could change under the installed game: after its
// links are resolved it belongs to another user, or anyone may write in it and it lacks the
// sticky bit. A directory that does not exist (yet) is not judged here.
bool install_directory_trusted(const std::string& dir);

// Creates the directory with every missing parent, as the user agreed to; true when it is a
// directory afterwards.
bool create_install_directory(const std::string& dir);
