#pragma once
// The game's texts in the language the player chose.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// The UTF-8 text of german_id in German, of german_id + 1 in English, by the current settings.
std::string game_text(int german_id);
