#pragma once
// Where this copy of the game keeps its files: the settings store's folder and the data directory
// that holds the highscore and export files and the player's help files. The start-up says once
// which copy runs; the settings store, the highscore and export files and the help ask here.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>

enum class GameCopy {
    // A copy the setup installed into a player's folder, or a build tree: its data directory is
    // the stored "DataPath", else the start folder, and it shares the setup's settings key.
    own_folder,
    // The system's packaged game: its files lie in the player's data home and its settings in a
    // store of its own, which a setup never writes nor removes.
    packaged,
};

// Which copy runs, said once at the start before the settings are read; it also points the
// settings store at that copy's folder. Until then a copy counts as own_folder.
void settle_game_copy(GameCopy copy);
GameCopy game_copy();

// The settings store's folder below the config home.
const char* settings_store_folder(GameCopy copy);

// The packaged copy's data directory: "kreisla" in DATA_HOME, made 0700 (with every missing level
// above it) when it is not there. Empty when none can be had (a file in its way, a read-only or
// full data home, a data home that is not absolute) and when what is there is not the player's
// own directory: a link, or a directory of another user, whose files the game must not read or
// write. The packaged copy then keeps its results in memory and never falls back on its start
// folder.
std::string packaged_data_directory(const std::string& data_home);

// The file NAME in this copy's data directory (settings.data_path); empty when the packaged copy
// has no data directory it may use, so that nothing is read from or written to any folder.
std::string data_file_path(std::string_view name);
