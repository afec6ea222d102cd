// Launchers as freedesktop desktop entries: writing them, with Exec quoted for every parser.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell/shell_desktop_entry.h"
#include "platform/files/file_replace.h"
#include "platform/files/text_utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>
#include <utility>

namespace {

// A text fit for a value: UTF-8 without control characters.
bool writable(std::string_view s) { return is_valid_utf8(s) && !has_control_character(s); }

// The string layer of a value: \ doubled; a blank at either end written as \s so that readers
// that trim values keep it.
std::string escape_string(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\')
            out += "\\\\";
        else if (s[i] == ' ' && (i == 0 || i + 1 == s.size()))
            out += "\\s";
        else
            out += s[i];
    }
    return out;
}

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

bool desktop_exec_quote(std::string_view program, std::string& exec_value) {
    if (program.empty() || !writable(program))
        return false;
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    quoted += '"';
    if (program.find('%') != std::string_view::npos)
        quoted = R"(sh -c "exec \"\$0\"" )" + quoted;
    exec_value = escape_string(quoted);
    return true;
}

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

bool desktop_entry_text(const DesktopEntry& entry, std::string& text) {
    std::string exec;
    if (entry.name.empty() || !writable(entry.name) || !writable(entry.comment) ||
        !writable(entry.working_directory) || !writable(entry.icon) || !writable(entry.categories) ||
        !writable(entry.startup_wm_class) ||
        !desktop_exec_quote(entry.program, exec))
        return false;
    text = "[Desktop Entry]\n"
           "Version=1.0\n"
           "Type=Application\n"
           "Name=" + escape_string(entry.name) + "\n";
    // A comment that repeats the name says nothing; validators flag it.
    if (!entry.comment.empty() && entry.comment != entry.name)
        text += "Comment=" + escape_string(entry.comment) + "\n";
    text += "Exec=" + exec + "\n";
    if (!entry.working_directory.empty())
        text += "Path=" + escape_string(entry.working_directory) + "\n";
    if (!entry.icon.empty())
        text += "Icon=" + escape_string(entry.icon) + "\n";
    text += "Terminal=false\n";
    if (!entry.categories.empty())
        text += "Categories=" + escape_string(entry.categories) + "\n";
    // Docks group the running window under its launcher by this class.
    if (!entry.startup_wm_class.empty())
        text += "StartupWMClass=" + escape_string(entry.startup_wm_class) + "\n";
    return true;
}

bool desktop_entry_write(std::string_view file, const DesktopEntry& entry, bool executable) {
    std::string text;
    if (file.empty() || !desktop_entry_text(entry, text))
        return false;
    const std::string path(file);
    const QString name = QFile::decodeName(path.c_str());
    if (!QDir().mkpath(QFileInfo(name).absolutePath()))
        return false;
    if (!file_replace(path, text))
        return false;
    const mode_t mask = umask(0);
    umask(mask);
    return chmod(path.c_str(), (executable ? 0755 : 0644) & ~mask) == 0;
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
