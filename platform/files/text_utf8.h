#pragma once
// Checks and counts on UTF-8 text: well-formedness, characters, control characters; and UTF-8
// bytes as Qt's text.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QString>
#include <cstddef>
#include <string_view>

// Whether bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// The number of characters: every byte that does not continue a character counts one.
std::size_t utf8_length(std::string_view text);

// The C0 controls and DEL, which no name, value or path line of ours may hold.
constexpr bool is_control_character(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool has_control_character(std::string_view text);

// UTF-8 bytes as a QString; bytes that are not UTF-8 become replacement characters.
inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
