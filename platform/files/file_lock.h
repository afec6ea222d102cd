#pragma once
// A lock that the copies of the game hold while they rewrite a file of one directory, so that a
// read-change-write of one copy never interleaves with another's. It is the kernel's advisory
// lock on the directory itself: no lock file is left behind, and a copy that dies (even by
// kill -9) lets go at once.
//
// Every lock wait of the process, this one and the settings store's, also ends at the process's
// lock-wait limit, which a shut-down sets so that its waiting stays within a logout's few seconds.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string_view>

struct DirectoryLock {
    int fd = -1;

    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
};

// Waits up to wait_ms for the lock of directory dir. False when it did not get it: the
// directory cannot be opened, the file system has no such locks, or another holder kept it.
bool lock_directory(std::string_view dir, int wait_ms, DirectoryLock& lock);
// The same, but past wait_ms it goes on waiting, up to max_wait_ms, while the process holding
// the lock runs: one whose disk takes seconds for each write (a slow stick, a network home) is
// waited for, one that is stopped, or that this process cannot see, keeps nobody past wait_ms.
bool lock_directory(std::string_view dir, int wait_ms, int max_wait_ms, DirectoryLock& lock);
// Lets go of the lock (the destructor does the same).
void unlock_directory(DirectoryLock& lock);

// From now on no lock wait of this process lasts past ms milliseconds from now. A later call
// only shortens the limit.
void limit_lock_waits(int ms);
// wait_ms, or what is left of the limit when that is less (0 once it has passed), or the cap of
// a ShortLockWaits that lives.
int lock_wait_within_limit(int wait_ms);

// While it lives, every lock wait of the process lasts at most ms, and the wait for a holder that
// still works (past the plain wait) at most working_ms (ms when left out): for a write that may
// as well be done later, so that the program does not stand still for it.
struct ShortLockWaits {
    explicit ShortLockWaits(int ms, int working_ms = -1);
    ~ShortLockWaits();
    ShortLockWaits(const ShortLockWaits&) = delete;
    ShortLockWaits& operator=(const ShortLockWaits&) = delete;
    int previous;
    int previous_working;
};
