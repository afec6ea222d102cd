#pragma once
// Numbers in the fixed columns of the game's text formats (the highscore file, the settings).
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <string_view>

// The number at the start of the field of width characters at column, read the usual way:
// blanks skipped, an optional sign, decimal digits up to the first other character; no digits
// give 0, and so does a field past the end of a short text. Too many digits saturate.
int number_field(std::string_view text, std::size_t column, std::size_t width);
