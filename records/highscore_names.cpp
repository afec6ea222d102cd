// Highscore names between the file's Windows-1252 bytes and the UTF-8 text the window shows.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>

#include "records/highscores.h"

namespace {

// Converts names between single Windows-1252 bytes and UTF-8, and cleans raw bytes for storage.
// Both directions share one table for 0x80 to 0x9F: widening indexes it, narrowing searches it
// backwards. What has no counterpart becomes U+FFFD on the way to UTF-8 and '?' on the way back,
// so a conversion never fails but may not be reversible.
constexpr char32_t undefined = 0xFFFD;

// 0x80..0x9F; 0xA0..0xFF are the Latin-1 code points themselves.
constexpr char32_t upper_half[32] = {
    0x20AC, undefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030,    0x0160, 0x2039, 0x0152, undefined, 0x017D, undefined,
    undefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122,    0x0161, 0x203A, 0x0153, undefined, 0x017E, 0x0178,
};

// Three bytes are enough here: the code points come from one Windows-1252 byte, so none lies above
// 0xFFFF.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One code point from UTF-8 at text[i]; advances i. A malformed sequence gives nothing for one
// byte (returns false) so the caller can stand in for it.
bool next_code_point(std::string_view text, std::size_t& i, char32_t& cp) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t min;
    if (c < 0x80) {
        cp = c;
        ++i;
        return true;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
        ++i;
        return false;
    }
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((d & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: C3 41 gives '?' and then 'A'.
            ++i;
            return false;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    // Rejects overlong forms (C0 80 would decode to 0, below the minimum 0x80), surrogates and
    // values past Unicode's end.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

char to_windows_1252(char32_t cp) {
    if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // Without the test for `undefined`, U+FFFD would match the table's first gap and come out as
    // byte 0x81.
    if (cp >= 0x100 && cp != undefined)
        for (int k = 0; k < 32; ++k)
            if (upper_half[k] == cp)
                return static_cast<char>(0x80 + k);
    return '?';
}

}  // namespace

bool enterable_name_byte(unsigned char c) { return c >= 0x20 && c != 0x7F; }

std::string enterable_name(std::string_view windows_1252) {
    std::string name(windows_1252);
    for (char& c : name)
        if (!enterable_name_byte(static_cast<unsigned char>(c)))
            c = '?';
    return name;
}

// Longer input is cut at highscore_name_length. NUL, CR and LF become blanks, since a line end
// inside a name would split its line in the highscore file.
HighscoreName make_highscore_name(std::string_view windows_1252) {
    HighscoreName name;
    name.fill(' ');
    name[highscore_name_length] = '\0';
    for (std::size_t i = 0; i < windows_1252.size() && i < highscore_name_length; ++i) {
        const char c = windows_1252[i];
        name[i] = (c == '\0' || c == '\r' || c == '\n') ? ' ' : c;
    }
    return name;
}

std::string windows_1252_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        append_utf8(out, c < 0x80 ? c : c < 0xA0 ? upper_half[c - 0x80] : static_cast<char32_t>(c));
    }
    return out;
}

// Each code point gives one byte: E2 82 AC decodes to 0x20AC, found at index 0, so 0x80.
std::string utf8_to_windows_1252(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        out += next_code_point(text, i, cp) ? to_windows_1252(cp) : '?';
    }
    return out;
}

// The padding blanks stay in the result; only the closing NUL is left out.
std::string highscore_name_utf8(const HighscoreName& name) {
    return windows_1252_to_utf8(std::string_view(name.data(), highscore_name_length));
}
