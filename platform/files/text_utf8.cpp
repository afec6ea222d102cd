// Checks and counts on UTF-8 text.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/text_utf8.h"

#include <cstddef>

// Scans text byte by byte in one pass, without allocating. is_valid_utf8 decodes each sequence to
// check it, while utf8_length only skips continuation bytes, so its count means characters only in
// well-formed text. The control check can look at single bytes because those of a multi-byte
// character are all 0x80 or above.
bool is_valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size())
            return false;
        // The mask keeps the lead byte's payload, 0x0F for two extra bytes: E2 82 AC goes 0x2,
        // 0x82, 0x20AC.
        unsigned cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::size_t utf8_length(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

bool has_control_character(std::string_view text) {
    for (const char c : text)
        if (is_control_character(static_cast<unsigned char>(c)))
            return true;
    return false;
}
