// Finding a directory's entries by a name compared without regard to case.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell/shell_names.h"
#include "platform/files/file_system.h"

#include <algorithm>
#include <dirent.h>

namespace {

// Scans a directory for entries whose folded names equal the wanted one; the resolver takes the
// first sorted match and joins it to the directory. Folding changes only A to Z and ignores the
// locale, so the bytes of an accented UTF-8 letter must match exactly. Nothing is cached: each
// lookup reads the directory anew.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool shell_names_equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

std::vector<std::string> shell_find_names_ignoring_case(std::string_view directory, std::string_view name) {
    std::vector<std::string> found;
    // No entry name is empty or holds a slash, so such a name gives no match without opening the
    // directory.
    if (name.empty() || name.find('/') != std::string_view::npos)
        return found;
    DIR* dir = opendir(std::string(directory.empty() ? "." : directory).c_str());
    if (!dir)
        return found;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view entry_name(entry->d_name);
        if (entry_name != "." && entry_name != ".." && shell_names_equal_ignoring_case(entry_name, name))
            found.emplace_back(entry_name);
    }
    closedir(dir);
    // readdir promises no order. For "b.txt", the exact entry precedes "B.txt", although plain
    // byte order would put the capital first.
    std::sort(found.begin(), found.end(), [&](const std::string& a, const std::string& b) {
        if ((a == name) != (b == name))
            return a == name;
        return a < b;
    });
    return found;
}

std::string shell_resolve_path_ignoring_case(std::string_view directory, std::string_view name) {
    const auto found = shell_find_names_ignoring_case(directory, name);
    return file_join(directory, found.empty() ? name : std::string_view(found.front()));
}
