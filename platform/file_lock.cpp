// The advisory lock on a directory that serialises the game's rewrites of its files.
#include "platform/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

DirectoryLock::~DirectoryLock() { unlock_directory(*this); }

void unlock_directory(DirectoryLock& lock) {
    if (lock.fd >= 0)
        ::close(lock.fd);  // closing lets go of the lock
    lock.fd = -1;
}

bool lock_directory(std::string_view dir, int wait_ms, DirectoryLock& lock) {
    unlock_directory(lock);
    const std::string name(dir);
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Holders keep it for milliseconds; polling keeps the wait bounded without a timer signal.
    constexpr int step_ms = 5;
    for (int waited = 0;; waited += step_ms) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock.fd = fd;
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= wait_ms)
            break;
        const timespec pause{0, step_ms * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
    ::close(fd);
    return false;
}
