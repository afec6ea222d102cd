// Atomic replacement of a file, through the user's own links only, and a shared file written in
// place where replacing it would change its owner.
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

bool write_all_at(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The whole file open as fd, when it is no larger than a file worth putting back.
bool read_all(int fd, off_t size, std::string& bytes) {
    constexpr off_t kept_at_most = 1 << 20;
    if (size > kept_at_most)
        return false;
    bytes.assign(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the file at target over its old bytes, keeping the file itself (its owner, group, mode
// and links). Only the regular file that was looked at is written: anything put in its place
// since (a FIFO, another file) is left alone.
bool write_in_place(const std::string& target, const struct stat& looked_at, std::string_view bytes) {
    int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool readable = fd >= 0;
    if (!readable && errno == EACCES)
        fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != looked_at.st_dev || st.st_ino != looked_at.st_ino) {
        ::close(fd);
        return false;
    }
    std::string old;
    const bool kept = readable && read_all(fd, st.st_size, old);
    bool ok = write_all_at(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && synced(fd);
    if (!ok && kept) {
        // Best effort, each step on its own: the old bytes fit where they stood before, and what
        // the failed write could not reach was never changed.
        write_all_at(fd, old);
        (void)::ftruncate(fd, static_cast<off_t>(old.size()));
        synced(fd);
    }
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Replaces target (no link: the end of the chain) by rename. With keep_owner, a new file that
// would not get the old one's owner and group is not renamed over it; in_place then says to
// write the old file in place instead, as it does when no temporary can be made in the folder.
bool replace_target(const std::string& target, std::string_view bytes, bool keep_owner, bool& in_place) {
    in_place = false;
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    std::string temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0) {
        in_place = keep_owner && existed && (errno == EACCES || errno == EPERM);
        return false;
    }
    bool ok = !existed || ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok && keep_owner && existed) {
        struct stat made {};
        ok = ::fstat(fd, &made) == 0;
        if (ok && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
            // Root may hand the new file to the old owner, a user to a group of its own; where
            // neither can, the file is written where it stands. The mode goes again after it:
            // a change of owner drops the set-id bits.
            const bool handed = ::fchown(fd, made.st_uid == old.st_uid ? static_cast<uid_t>(-1) : old.st_uid,
                                         made.st_gid == old.st_gid ? static_cast<gid_t>(-1) : old.st_gid) == 0 &&
                                ::fchmod(fd, old.st_mode & 07777) == 0;
            if (!handed) {
                ::close(fd);
                ::unlink(temporary.c_str());
                in_place = true;
                return false;
            }
        }
    }
    // The bytes must be on the disk before the name moves: after a crash the name holds either
    // the old file or the whole new one, never an empty file.
    ok = ok && write_all(fd, bytes) && synced(fd);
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
    bool in_place = false;
    return replace_target(target, bytes, false, in_place);
}

bool file_replace_keeping_owner(std::string_view path, std::string_view bytes) {
    std::string target;
    if (!file_write_target(path, target))
        return false;
    bool in_place = false;
    if (replace_target(target, bytes, true, in_place))
        return true;
    struct stat looked_at {};
    if (!in_place || ::lstat(target.c_str(), &looked_at) != 0 || !S_ISREG(looked_at.st_mode))
        return false;
    return write_in_place(target, looked_at, bytes);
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
