// File-system queries and changes on byte paths, never following a link when deleting.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_system.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The system calls want a terminated string; string_view does not promise one.
std::string terminated(std::string_view path) { return std::string(path); }

}  // namespace

// Queries paths and creates or deletes single entries with a few system calls per function,
// keeping no state between calls. A path taken as a view is copied into a terminated string before
// a system call sees it, and an empty one gives false. lstat is used where a link itself is meant,
// stat where its target counts. file_join and file_parent_directory work on the text alone and
// never touch the disk.
bool file_exists(std::string_view path) {
    struct stat st {};
    return !path.empty() && lstat(terminated(path).c_str(), &st) == 0;
}

bool file_is_directory(std::string_view path) {
    struct stat st {};
    return !path.empty() && stat(terminated(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool file_is_regular(std::string_view path) {
    struct stat st {};
    return !path.empty() && lstat(terminated(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool file_delete(std::string_view path) {
    const std::string p = terminated(path);
    struct stat st {};
    if (p.empty() || lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return unlink(p.c_str()) == 0;
}


bool file_create_directory(std::string_view path) {
    return !path.empty() && mkdir(terminated(path).c_str(), 0777) == 0;
}

std::string file_current_directory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()))
            return std::string(buffer.data());
        // Only ERANGE means the buffer is too small. It doubles from 4096 bytes; at 1 MiB it still
        // grows once, and a failure at 2 MiB gives up.
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string file_home_directory() {
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable && variable[0] == '/') {
        home = variable;
    } else {
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

std::string file_join(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::string file_parent_directory(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    // A trailing slash counts as the last one: "a/b/" gives "a/b", not "a".
    return std::string(path.substr(0, slash));
}

bool file_writer_gone(long pid) {
    // Signal 0 delivers nothing and only checks that the process exists. The test for a positive
    // pid comes first because kill takes 0 and negative numbers as process groups.
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
