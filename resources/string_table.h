#pragma once
// The game's bilingual string table: the German text at an id n, its English translation at
// n + 1. Texts are UTF-8.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// The text of one id; nullptr for an id that is not in the table.
const char* string_resource(int id);

// The language rule: the text of german_id when german is nonzero, of german_id + 1 otherwise;
// empty when absent.
std::string text_for_language(int german_id, int german);
