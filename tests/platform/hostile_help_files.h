/*
 * Builds a list of named HTML bodies, most of them by repeating one short fragment thousands of
 * times. The viewer test writes a title header before each body, opens the result as a help file
 * and checks the rendered text and its cost. Two rules bind each entry: its first visible text is
 * an x, and with the header it fits in help_file_limit.
 */
#pragma once
// Help bodies built to make the text renderer slow or crash: deep nesting of every kind, huge
// flat files and words it cannot break. Shared by the help tests and the help benchmark.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "platform/help/help_file.h"

struct HostileHelpBody {
    const char* name;
    std::string body;  // HTML, to follow a header
};

// Reserves the full length first, so megabytes of appends need no regrowth; a count of 0 gives an
// empty string.
inline std::string repeat_text(const std::string& piece, size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// Every call builds all the strings anew, several of them megabytes long, so keep the result
// rather than calling again per case.
inline std::vector<HostileHelpBody> hostile_help_bodies() {
    const auto times = repeat_text;
    // Small input can demand a large grid: 75000 columns over 1 + 200 rows is about 15 million
    // cells. Entries sized from help_file_limit hold back 64 bytes for the caller's header, so a
    // longer header needs a larger reserve.
    return {
        {"25 nested tables (883 bytes)", times("<table><tr><td>x", 25) + times("</td></tr></table>", 25)},
        {"20000 nested tables", times("<table><tr><td>x", 20000)},
        {"40000 nested lists", times("<ul><li>x", 40000)},
        {"100000 nested <b><i>", times("<b><i>x", 100000)},
        {"150000 nested divs", times("<div>x", 150000)},
        {"100000 nested unknown elements", times("<zz>x", 100000)},
        {"list items below <b>", "<ul>" + times("<li><b>x", 50000)},
        {"cells without rows", times("<td><b>x", 50000)},
        {"closing tags that match nothing", times("<div>x", 300000) + times("</zz>", 300000)},
        {"self-closed elements", times("<b/><i/>x", 50000)},
        {"100000 flat list items", "<ul>" + times("<li>x</li>", 100000) + "</ul>"},
        {"100000 flat <b>", times("<b>x</b>y", 100000)},
        {"200000 flat <br>", times("<br>x", 200000)},
        {"4 MiB of paragraphs", times("<p>x lorem ipsum dolor sit amet</p>\n", (help_file_limit - 64) / 37)},
        {"one 1 MiB word", times("x", 1 << 20)},
        {"a word across 20000 tags", times("<b>xxxxxxxxxxxxxxx</b>", 20000)},
        {"4 MiB of words", times("x lorem ipsum ", (help_file_limit - 64) / 14)},
        {"a cell 75000 columns wide", "<table><tr><td colspan=\"75000\">x</td></tr>" + times("<tr><td>y</td></tr>", 200) + "</table>"},
        {"cells 78000 rows tall", "<table><tr>" + times("<td rowspan=78000>x</td>", 200) + "</tr></table>"},
        {"spans in every cell", "<table>" + times("<tr>" + times("<td colspan=40 rowspan=40>x</td>", 12) + "</tr>", 300) + "</table>"},
        {"a wide row and many rows", "<table><tr>" + times("<td>x</td>", 1900) + "</tr>" + times("<tr><td>y</td></tr>", 1900) + "</table>"},
        {"a million combining marks", "x" + times("\xCC\x81", 1000000)},
        {"combining marks as entities", "x" + times("&#769;", 500000)},
        {"combining marks beyond the 16-bit range", "x" + times("\xF0\x9D\x85\xA5", 800000)},
    };
}
