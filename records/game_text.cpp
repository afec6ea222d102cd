// The game's texts in the language the player chose: the string table read by the settings.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/game_text.h"

#include "records/settings.h"
#include "resources/string_table.h"

std::string game_text(int german_id) { return text_for_language(german_id, settings.german); }
