// The user's special folders (desktop, applications menu, autostart) by the freedesktop rules.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell/shell_folders.h"

#include "platform/files/file_system.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string xdg_home(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return without_trailing_slashes(value);
    const std::string home = file_home_directory();
    return home.empty() ? std::string() : without_trailing_slashes(home + "/" + fallback);
}

// One XDG_DESKTOP_DIR line of user-dirs.dirs: the value in double quotes, "$HOME" allowed only as
// its start, a backslash taking the next byte literally. Any other form, or a value with a zero
// byte, is ignored, as the file's own tools do.
bool parse_user_dir_value(std::string_view text, const std::string& home, std::string& path) {
    if (text.size() < 2 || text.front() != '"')
        return false;
    text.remove_prefix(1);
    std::string value;
    if (text.starts_with("$HOME")) {
        value = home;
        text.remove_prefix(5);
        if (!text.empty() && text.front() != '/' && text.front() != '"')
            return false;
    } else if (text.empty() || text.front() != '/') {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            const std::string_view rest = text.substr(i + 1);
            if (rest.find_first_not_of(" \t\r") != std::string_view::npos)
                return false;
            path = without_trailing_slashes(value.empty() ? "/" : value);
            return true;
        }
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        if (text[i] == '\0')
            return false;  // no path holds a zero byte
        value += text[i];
    }
    return false;
}

std::string desktop_folder() {
    const std::string home = file_home_directory();
    if (home.empty())
        return {};
    std::string path = without_trailing_slashes(home + "/Desktop");
    // Only a regular file is read: a FIFO in its place would block the program for good.
    const std::string dirs_file = shell_config_home() + "/user-dirs.dirs";
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(dirs_file, ec))
        in.open(dirs_file);
    std::string line;
    constexpr std::string_view key = "XDG_DESKTOP_DIR=";
    while (std::getline(in, line)) {
        std::string_view text(line);
        text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
        if (!text.starts_with(key))
            continue;
        text.remove_prefix(key.size());
        std::string value;
        if (parse_user_dir_value(text, home, value))
            path = value;  // like the shell that sources the file, the last line wins
    }
    return path;
}

}  // namespace

std::string shell_config_home() { return xdg_home("XDG_CONFIG_HOME", ".config"); }
std::string shell_data_home() { return xdg_home("XDG_DATA_HOME", ".local/share"); }

std::string shell_folder_path(ShellFolder folder) {
    switch (folder) {
    case ShellFolder::desktop:
        return desktop_folder();
    case ShellFolder::start_menu: {
        const std::string data = shell_data_home();
        return data.empty() ? data : data + "/applications";
    }
    case ShellFolder::startup: {
        const std::string config = shell_config_home();
        return config.empty() ? config : config + "/autostart";
    }
    }
    return {};
}
