// Launchers as freedesktop desktop entries: writing them, with Exec quoted for every parser.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell/shell_desktop_entry.h"
#include "platform/files/file_replace.h"
#include "platform/files/text_utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// A text fit for a value: UTF-8 without control characters.
bool writable(std::string_view s) { return is_valid_utf8(s) && !has_control_character(s); }

// The string layer of a value: \ doubled; a blank at either end written as \s so that readers
// that trim values keep it.
std::string escape_string(std::string_view s) {
    // Only backslashes and the two end blanks change, so " a\b" becomes "\sa\\b". Other bytes pass
    // as they are, which is why callers test the text with writable first.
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

}  // namespace

// Builds the value from the inside out, quoting first and string escaping last: /a$b becomes
// "/a\$b" and then "/a\\$b" in the file. desktop_exec_parse peels the layers off in the reverse
// order. exec_value is left alone on false.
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
    // sh takes the word after the -c script as $0, so the path reaches exec as data and is not
    // parsed as shell text. This prefix already carries its quoting backslashes, so it must be
    // added before escape_string, which doubles them with the others.
    if (program.find('%') != std::string_view::npos)
        quoted = R"(sh -c "exec \"\$0\"" )" + quoted;
    exec_value = escape_string(quoted);
    return true;
}

bool desktop_entry_text(const DesktopEntry& entry, std::string& text) {
    std::string exec;
    // All checks run before text is touched, so a false return leaves it as it was. An empty
    // program is caught by desktop_exec_quote; the other fields except the name may be empty.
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
    // exec has been through escape_string already; a second pass would double its backslashes
    // again and change the path.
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

// Creates missing parent directories, replaces the file and then sets its mode. The text is built
// first, so an entry that cannot be written touches nothing on disk.
bool desktop_entry_write(std::string_view file, const DesktopEntry& entry, bool executable) {
    std::string text;
    if (file.empty() || !desktop_entry_text(entry, text))
        return false;
    // The view need not end in a zero byte, which decodeName and chmod rely on.
    const std::string path(file);
    const QString name = QFile::decodeName(path.c_str());
    if (!QDir().mkpath(QFileInfo(name).absolutePath()))
        return false;
    if (!file_replace(path, text))
        return false;
    // umask can be read only by setting it, so it is put back at once. The mode then follows the
    // user's mask: with 077 a launcher gets 0700 instead of 0755, and a plain entry 0600 instead
    // of 0644.
    const mode_t mask = umask(0);
    umask(mask);
    // A failing chmod returns false although the new file is already in place.
    return chmod(path.c_str(), (executable ? 0755 : 0644) & ~mask) == 0;
}
