// Atomic replacement of a file, through the user's own links only.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_replace.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/file_system.h"

namespace {

// Longer chains are taken for loops, as the kernel takes them.
constexpr int max_link_hops = 40;

std::string base_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool read_link(const std::string& path, std::string& text) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(n));
            return true;
        }
        if (buffer.size() > 65536)
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

bool write_all(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Temporaries are named ".<name>.<pid>-<n>": the process id tells an abandoned one.
std::string temporary_prefix(const std::string& target) { return "." + base_name(target) + "."; }

// "<pid>-<n>" with both numbers in decimal: the process id, else 0.
pid_t temporary_owner(std::string_view rest) {
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9)
        return 0;
    const auto digits = [](std::string_view text) {
        return text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// A fresh name beside the target that no other writer uses; created exclusively, never through
// a link someone put there.
int create_temporary(const std::string& target, std::string& name) {
    static unsigned counter = 0;
    const std::string dir = file_parent_directory(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + "/" + temporary_prefix(target) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A full disk or an I/O error can first show here; a file system that cannot sync at all (some
// FUSE ones) is no failure: the rename still swaps whole files.
bool synced(int fd) {
    if (::fsync(fd) == 0)
        return true;
    return errno == EINVAL || errno == ENOTSUP || errno == ENOSYS;
}

// Another user's regular file is written where the user may write it, but never in a
// world-writable sticky directory (as the kernel's protected-regular rule has it: such a file may
// have been put there for the user to write over).
bool others_file_writable(const std::string& path) {
    struct stat dir {};
    if (::stat(file_parent_directory(path).c_str(), &dir) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    if (shared)
        return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

bool file_write_target(std::string_view path, std::string& target) {
    std::string current(path);
    if (current.empty())
        return false;
    for (int hop = 0; hop <= max_link_hops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return false;
            target = current;
            return true;
        }
        if (S_ISREG(st.st_mode)) {
            if (st.st_uid != ::geteuid() && !others_file_writable(current))
                return false;
            target = current;
            return true;
        }
        // A link decides where the bytes go: only the user's own is followed.
        if (!S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
            return false;
        std::string link;
        if (!read_link(current, link) || link.empty())
            return false;
        current = link.front() == '/' ? link : file_join(file_parent_directory(current), link);
    }
    return false;
}

bool file_replace(std::string_view path, std::string_view bytes) {
    std::string target;
    if (!file_write_target(path, target))
        return false;
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    std::string temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0)
        return false;
    // The bytes must be on the disk before the name moves: after a crash the name holds either
    // the old file or the whole new one, never an empty file.
    bool ok = (!existed || ::fchmod(fd, old.st_mode & 07777) == 0) && write_all(fd, bytes) && synced(fd);
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The new name itself reaches the disk with the directory; a file system that cannot sync a
    // directory still has the file whole.
    const int dir = ::open(file_parent_directory(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int remove_abandoned_temporaries(std::string_view path) {
    std::string target;
    if (!file_write_target(path, target))
        return 0;
    const std::string dir = file_parent_directory(target);
    const std::string prefix = temporary_prefix(target);
    DIR* listing = ::opendir(dir.c_str());
    if (!listing)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name.substr(0, prefix.size()) != prefix)
            continue;
        const pid_t owner = temporary_owner(name.substr(prefix.size()));
        // A process that still runs may be writing it; one whose number came back is left too.
        if (!file_writer_gone(owner))
            continue;
        const std::string full = file_join(dir, name);
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::unlink(full.c_str()) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
}
