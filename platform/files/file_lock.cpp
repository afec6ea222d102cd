// The advisory lock on a directory that serialises the game's rewrites of its files, and the
// process's limit on all its lock waits.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::optional<Clock::time_point>& wait_limit() {
    static std::optional<Clock::time_point> limit;
    return limit;
}

// The caps of the innermost ShortLockWaits, on the plain wait and on the wait for a working
// holder; negative when none lives.
int short_wait_ms = -1;
int short_working_wait_ms = -1;

int capped(int wait_ms, int cap) { return cap >= 0 ? std::min(wait_ms, cap) : wait_ms; }

// What is left of the limit of limit_lock_waits, at most wait_ms.
int within_deadline(int wait_ms) {
    if (!wait_limit())
        return wait_ms;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*wait_limit() - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, wait_ms));
}

// The process that holds the flock on the file open as fd, from the kernel's list of locks;
// 0 when it is not listed (gone meanwhile, or in another process-id namespace).
pid_t flock_holder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return 0;
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%lu", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, where;
        fields >> number >> kind;
        if (kind == "->")  // a waiter, not a holder
            continue;
        fields >> mode >> access >> pid >> where;
        if (kind == "FLOCK" && where == device && !pid.empty() &&
            pid.find_first_not_of("0123456789") == std::string::npos)
            return static_cast<pid_t>(std::stol(pid));
    }
    return 0;
}

// Whether the process runs or waits for its disk, as opposed to stopped, traced or a zombie.
bool process_works(pid_t pid) {
    std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat_file, text);
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return false;
    const char state = text[close + 2];
    return state == 'R' || state == 'S' || state == 'D' || state == 'I' || state == 'W';
}

}  // namespace

DirectoryLock::~DirectoryLock() { unlock_directory(*this); }

void unlock_directory(DirectoryLock& lock) {
    if (lock.fd >= 0)
        ::close(lock.fd);  // closing lets go of the lock
    lock.fd = -1;
}

void limit_lock_waits(int ms) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    if (!wait_limit() || end < *wait_limit())
        wait_limit() = end;
}

ShortLockWaits::ShortLockWaits(int ms, int working_ms) : previous(short_wait_ms), previous_working(short_working_wait_ms) {
    ms = std::max(ms, 0);
    working_ms = working_ms < 0 ? ms : std::max(working_ms, ms);
    short_wait_ms = capped(ms, previous);
    short_working_wait_ms = capped(working_ms, previous_working);
}

ShortLockWaits::~ShortLockWaits() {
    short_wait_ms = previous;
    short_working_wait_ms = previous_working;
}

int lock_wait_within_limit(int wait_ms) { return within_deadline(capped(wait_ms, short_wait_ms)); }

bool lock_directory(std::string_view dir, int wait_ms, DirectoryLock& lock) {
    return lock_directory(dir, wait_ms, wait_ms, lock);
}

bool lock_directory(std::string_view dir, int wait_ms, int max_wait_ms, DirectoryLock& lock) {
    unlock_directory(lock);
    const std::string name(dir);
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const int patient = within_deadline(capped(std::max(wait_ms, max_wait_ms), short_working_wait_ms));
    wait_ms = std::min(lock_wait_within_limit(wait_ms), patient);
    // Holders keep it for milliseconds; polling keeps the wait bounded without a timer signal.
    const Clock::time_point start = Clock::now();
    Clock::time_point looked = start;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock.fd = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        const Clock::time_point now = Clock::now();
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
        if (waited >= patient)
            break;
        // Past the plain wait only a holder that works is waited for, looked at every tenth of
        // a second.
        if (waited >= wait_ms && (looked == start || now - looked >= std::chrono::milliseconds(100))) {
            looked = now;
            const pid_t holder = flock_holder(fd);
            if (holder <= 0 || !process_works(holder))
                break;
        }
        const timespec pause{0, 5 * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
    ::close(fd);
    return false;
}
