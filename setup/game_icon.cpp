// Installing and removing the game's icon in the user's icon theme.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/game_icon.h"

#include "platform/files/file_copy.h"
#include "platform/files/file_system.h"
#include "platform/shell/shell_folders.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSize>

#include <dirent.h>
#include <vector>

namespace {

// Copies the distribution's icon pictures into the user's hicolor theme, and deletes them again.
// Both directions build the same path from theme directory, size folder, "apps" and one file name,
// so a change to that layout must be made in both. Installing goes by the source file names, while
// removal goes by the folders found in the theme and so also reaches sizes the present
// distribution lacks.
constexpr int largest_icon = 1024;

std::string theme_directory() {
    const std::string data = shell_data_home();
    return data.empty() ? std::string() : data + "/icons/hicolor";
}

std::string icon_file_name() { return std::string(game_icon_name) + ".png"; }

// The size an entry "icon<size>.png" of the distribution names; 0 for any other name.
int size_named(const std::string& name) {
    // "icon" and ".png" take 8 characters, so 9 to 12 leave one to four digits, too few for
    // std::stoi to overflow. "icon48.png" has 10, and substr(4, 2) gives "48".
    if (!name.starts_with("icon") || !name.ends_with(".png") || name.size() < 9 || name.size() > 12)
        return 0;
    const std::string digits = name.substr(4, name.size() - 8);
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.front() == '0')
        return 0;
    const int size = std::stoi(digits);
    return size <= largest_icon ? size : 0;
}

// A directory that cannot be opened gives an empty list, so installing then returns false and
// removal does nothing.
std::vector<std::string> entries_of(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(d))
            names.emplace_back(entry->d_name);
        closedir(d);
    }
    return names;
}

}  // namespace

bool install_game_icons(const std::string& source_dir) {
    const std::string theme = theme_directory();
    if (theme.empty())
        return false;
    bool installed = false;
    for (const std::string& name : entries_of(source_dir)) {
        const int size = size_named(name);
        if (size == 0)
            continue;
        const std::string source = file_join(source_dir, name);
        // The theme files an icon by its size: a picture of another size would be drawn wrong.
        QImageReader reader(QFile::decodeName(source.c_str()), "png");
        // An unreadable picture has an invalid size, which equals no square, and is skipped here
        // too.
        if (reader.size() != QSize(size, size))
            continue;
        const std::string folder = theme + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        if (!QDir().mkpath(QFile::decodeName(folder.c_str())))
            continue;
        // The copy stands left of || so that it still runs after an earlier success.
        installed = file_copy_replace(source, folder + "/" + icon_file_name()) || installed;
    }
    return installed;
}

void remove_game_icons() {
    const std::string theme = theme_directory();
    if (theme.empty())
        return;
    for (const std::string& size : entries_of(theme)) {
        if (size == "." || size == "..")
            continue;
        std::string icon = theme;
        icon += "/";
        icon += size;
        icon += "/apps/";
        icon += icon_file_name();
        if (file_is_regular(icon))
            file_delete(icon);
    }
}
