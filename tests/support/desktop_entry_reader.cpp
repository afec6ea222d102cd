// Desktop entries read back as a desktop reads them: the value of a key, a string unescaped, and
// the argument vector of an Exec value.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/desktop_entry_reader.h"

#include "platform/files/text_utf8.h"

#include <algorithm>
#include <utility>

namespace {

bool unescape_string(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size())
            return false;
        switch (s[i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

// Characters that the Exec rules allow only inside a quoted argument.
bool reserved(char c) {
    static constexpr std::string_view set = " \t\n\"'\\><~|&;$*?#()`";
    return set.find(c) != std::string_view::npos;
}

// The field-code layer of one unquoted argument: %% is a literal %, any other code is refused.
bool expand_percent(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 1 == s.size() || s[i + 1] != '%')
            return false;
        out += '%';
        ++i;
    }
    return true;
}

}  // namespace

bool desktop_exec_parse(std::string_view exec_value, std::vector<std::string>& arguments) {
    arguments.clear();
    std::string text;
    if (!is_valid_utf8(exec_value) || has_control_character(exec_value) || !unescape_string(exec_value, text))
        return false;

    std::vector<std::string> result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n') {
            ++i;
            continue;
        }
        std::string raw;
        bool in_quotes = false;
        // An argument runs to the next blank outside quotes; quoted and plain pieces may abut.
        while (i < text.size() && (in_quotes || (text[i] != ' ' && text[i] != '\t' && text[i] != '\n'))) {
            const char c = text[i++];
            if (c == '"') {
                in_quotes = !in_quotes;
            } else if (in_quotes && c == '\\') {
                if (i == text.size())
                    return false;
                const char next = text[i++];
                if (next != '"' && next != '`' && next != '$' && next != '\\')
                    return false;
                raw += next;
            } else if (in_quotes ? (c == '`' || c == '$') : reserved(c)) {
                return false;  // reserved outside quotes; these two must be escaped inside them
            } else {
                raw += c;
            }
        }
        if (in_quotes)
            return false;
        std::string argument;
        if (!expand_percent(raw, argument))
            return false;
        result.push_back(std::move(argument));
    }
    if (result.empty())
        return false;
    arguments = std::move(result);
    return true;
}

bool desktop_unescape_string(std::string_view raw, std::string& value) {
    std::string text;
    if (!unescape_string(raw, text))
        return false;
    value = std::move(text);
    return true;
}

bool desktop_entry_value(std::string_view text, std::string_view key, std::string& value) {
    bool in_group = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with('[')) {
            in_group = line == "[Desktop Entry]";
            continue;
        }
        if (!in_group || !line.starts_with(key))
            continue;
        std::string_view rest = line.substr(key.size());
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        if (!rest.starts_with('='))
            continue;
        rest.remove_prefix(1);
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        value = std::string(rest);
        return true;
    }
    return false;
}
