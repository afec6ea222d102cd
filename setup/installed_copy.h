#pragma once
// Where an earlier installation lies, and whether the setup really installed the game there.
//
// The game stores its data directory in the same settings key, and a copy of the game that the
// setup did not install (one from a system package, say) stores the home directory there. Only a
// directory that holds the installed program counts as the setup's installation.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// The settings key's "DataPath" when it can name an installation: readable, absolute and short
// enough for the game's buffers; false otherwise (the key or value missing, or unusable).
bool read_data_path(std::string& dir);

// True when dir holds the program an installation writes, in either language, as a regular file
// by the name the setup gave it.
bool installed_program_in(const std::string& dir);

// The start-up's test: the installation key exists, and the directory it goes with either holds
// the installed program or cannot be read (then the update and the removal say so themselves).
bool setup_installation_found();
