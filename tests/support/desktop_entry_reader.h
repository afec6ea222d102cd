#pragma once
// Reading launchers back as a desktop reads them. The programs only write desktop entries; the
// tests, the fuzz targets and the end-to-end helper read what desktop_entry_write wrote with these.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>
#include <vector>

// The argument vector that an Exec value as it stands in the file means. Field codes are not
// expanded: false for any % other than %%, and for an unterminated quote, an unknown escape, a
// control character or a value that is not UTF-8.
bool desktop_exec_parse(std::string_view exec_value, std::vector<std::string>& arguments);

// A string value as it stands in the file, unescaped (\s \n \t \r \\); false for another escape.
bool desktop_unescape_string(std::string_view raw, std::string& value);

// The value of key in the [Desktop Entry] group of an entry's text, as it stands in the file (the
// blanks around "=" dropped, nothing unescaped); false when absent.
bool desktop_entry_value(std::string_view text, std::string_view key, std::string& value);
