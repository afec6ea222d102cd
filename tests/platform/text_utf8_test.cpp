// UTF-8 checks and counts: the lengths the stores limit and the controls no name may hold.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/text_utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(platform_text_utf8, ChecksAndCounts) {
    const struct {
        std::string text;
        bool valid;
        std::size_t length;
        bool control;
    } cases[] = {
        {"", true, 0, false},
        {"Jörg", true, 4, false},
        {"€ 𝄞", true, 3, false},                 // three and four bytes each
        {"\xC3", false, 1, false},                // cut short
        {"\xC0\xAF", false, 1, false},            // overlong '/'
        {"\xED\xA0\x80", false, 1, false},        // a surrogate
        {"\xF4\x90\x80\x80", false, 1, false},    // past U+10FFFF
        {"\x80\x80", false, 0, false},            // continuation bytes alone count nothing
        {"a\tb", true, 3, true},
        {"a\x7F", true, 2, true},
        {"a\0b"s, true, 3, true},
        {"\xC2\x85", true, 1, false},             // C1 controls are characters of a name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(is_valid_utf8(c.text), c.valid);
        EXPECT_EQ(utf8_length(c.text), c.length);
        EXPECT_EQ(has_control_character(c.text), c.control);
    }
}
