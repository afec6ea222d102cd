#pragma once
// The setup program's own string table, UTF-8.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// The text of id exactly (empty for an id not in the table).
std::string setup_string(int id);

// The text of german_id in the language of the setup: german_id itself in German, german_id + 1
// in English. At most 255 characters, as the classic string buffers held.
std::string load_setup_text(int german_id);
