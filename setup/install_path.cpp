// The proposed installation directory, and what the typed text becomes.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/install_path.h"

#include "platform/files/file_system.h"
#include "platform/shell/shell_folders.h"
#include "platform/files/text_utf8.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The game keeps paths in 260-byte buffers: the directory and its longest file name,
// "/Whirlytiles.exe", must fit in 259 characters.
constexpr std::size_t longest_installed_name = 16;
constexpr std::size_t path_limit = 259;

// "." and ".." resolved by name and doubled slashes merged, on the bytes (the name need not be
// UTF-8), so that the registry holds the plain path.
std::string clean_absolute(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        const std::size_t end = std::min(path.find('/', i), path.size());
        const std::string part = path.substr(i, end - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = end + 1;
    }
    std::string clean;
    for (const auto& part : parts)
        clean += "/" + part;
    return clean.empty() ? "/" : clean;
}

// The home directory of the named user; empty when there is no such user.
std::string home_of(const std::string& user) {
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

}  // namespace

std::string propose_install_path(bool german) {
    std::string base = file_home_directory();
    if (base.empty())
        base = file_current_directory();
    if (base.empty() || base.back() != '/')
        base += '/';
    std::string path = base + (german ? "Kreisla" : "Whirlytiles");
    bool first = true;
    while (path.back() != ':' && file_is_directory(path)) {
        if (first)
            path.back() = '0';
        else
            ++path.back();
        first = false;
    }
    return path;
}

bool typed_install_path(const std::string& typed, std::string& install_dir) {
    // The game names its files by Unicode text: in a directory whose name is not UTF-8 it could
    // read them but never write them, and no launcher could name the program.
    if (has_control_character(typed) || !is_valid_utf8(typed))
        return false;
    std::string path = typed;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return false;
    if (path.front() == '~') {
        const std::size_t slash = std::min(path.find('/'), path.size());
        const std::string user = path.substr(1, slash - 1);
        const std::string home = user.empty() ? file_home_directory() : home_of(user);
        if (home.empty() || home.front() != '/')
            return false;
        path = home + path.substr(slash);
    } else if (path.front() != '/') {
        const std::string home = file_home_directory();
        if (home.empty() || home.front() != '/')
            return false;
        path = file_join(home, path);
    }
    path = clean_absolute(path);
    if (path == "/" || utf8_length(path) + longest_installed_name > path_limit)
        return false;
    install_dir = path;
    return true;
}

bool install_directory_trusted(const std::string& dir) {
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0)
        return errno == ENOENT;
    // A link that another user owns could be pointed somewhere else after this check.
    if (S_ISLNK(st.st_mode) && st.st_uid != geteuid() && st.st_uid != 0)
        return false;
    char real[PATH_MAX];
    if (!realpath(dir.c_str(), real) || stat(real, &st) != 0)
        return false;  // a dangling link: someone else may make what it names
    const bool open_to_all = (st.st_mode & S_IWOTH) != 0 && (st.st_mode & S_ISVTX) == 0;
    return st.st_uid == geteuid() && !open_to_all;
}

bool create_install_directory(const std::string& dir) {
    // dir is absolute and clean (typed_install_path): each prefix ending before a "/" is a parent.
    for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
        const std::string parent = dir.substr(0, slash);
        if (!file_is_directory(parent) && !file_create_directory(parent))
            return false;
    }
    return file_is_directory(dir) || file_create_directory(dir);
}
