// The bounded, never-blocking read of a regular file.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_read.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Appends to bytes without clearing it, so the caller's earlier content stays, and a longer or
// failed result still leaves there what was read up to the limit.
FileRead file_read_regular(std::string_view path, std::size_t limit, std::string& bytes) {
    const std::string name(path);
    if (name.empty())
        return FileRead::missing;
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? FileRead::missing : FileRead::refused;
    struct stat st {};
    // Judges the open descriptor, not the path, so the file checked is the one read even if the
    // name is changed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRead::refused;
    }
    FileRead result = FileRead::ok;
    std::size_t taken = 0;
    char buffer[8192];
    for (;;) {
        // One byte past the limit tells a file of exactly limit bytes from a longer one.
        const std::size_t want = std::min(sizeof buffer, limit - taken + 1);
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result = FileRead::failed;
            break;
        }
        if (got == 0)
            break;
        const std::size_t n = static_cast<std::size_t>(got);
        // Keeps taken from passing limit, so limit - taken cannot wrap. With limit 10000 and 8192
        // taken, 1809 bytes are asked for; if all come, 1808 are kept and the result is longer.
        const std::size_t keep = std::min(n, limit - taken);
        bytes.append(buffer, keep);
        taken += keep;
        if (keep < n) {
            result = FileRead::longer;
            break;
        }
    }
    ::close(fd);
    return result;
}
