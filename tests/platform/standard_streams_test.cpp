// A program started with standard input, output or error closed gets the null device there, and
// the files it opens afterwards land above descriptor 2.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/session/standard_streams.h"

namespace {

std::string target_of(int fd) {
    char path[64];
    char target[256];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(path, target, sizeof target - 1);
    return n < 0 ? std::string() : std::string(target, static_cast<std::size_t>(n));
}

// In a child that closes the descriptors of the mask (bit k for descriptor k): what the guard
// leaves. Exit 0 when every closed one is the null device, the open ones are untouched and a
// new file gets a descriptor above 2; the failing check's number otherwise.
int run_child(unsigned closed) {
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string before[3] = {target_of(0), target_of(1), target_of(2)};
        for (int fd = 0; fd <= 2; ++fd)
            if (closed & (1u << fd))
                ::close(fd);
        if (!fill_closed_standard_streams())
            ::_exit(10);
        for (int fd = 0; fd <= 2; ++fd) {
            const std::string now = target_of(fd);
            if ((closed & (1u << fd)) ? now != "/dev/null" : now != before[fd])
                ::_exit(11 + fd);
        }
        const int file = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
        ::_exit(file > 2 ? 0 : 20);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace

TEST(platform_standard_streams, TheClosedOnesGetTheNullDevice) {
    // Every combination: none closed, each alone, the pairs, all three.
    for (unsigned closed = 0; closed < 8; ++closed)
        EXPECT_EQ(run_child(closed), 0) << "closed mask " << closed;
}
