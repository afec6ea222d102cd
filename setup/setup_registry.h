#pragma once
// The registry keys the setup program shares with the game.
// SPDX-License-Identifier: GPL-3.0-or-later

// The registry store's folder below the user's config home: the game's own.
constexpr const char* store_folder = "Brimtide/registry";

// Under the local-machine root: its presence means "installed". Under the current-user root the
// same path is the game's settings key.
constexpr const char* installation_key_path = "Software\\Brimtide\\Kreisla97";
constexpr const char* settings_key_path = "Software\\Brimtide\\Kreisla97";
constexpr const char* version_key_path = "Software\\Brimtide\\Kreisla97\\V1.00";
constexpr const char* maker_key_path = "Software\\Brimtide";
constexpr const char* product_key_name = "Kreisla97";

// The settings the game starts with after an installation.
constexpr const char* default_options = "00001,00003,00021,00001,00005";
constexpr const char* default_last_pos = "00010,00010,00400,00476";

// True when the installation key exists.
bool game_is_installed();

// The language of an earlier installation: German unless the settings key's "Language" reads
// exactly "English", or is missing, unreadable or longer than 10 characters.
bool installed_language_is_german();
