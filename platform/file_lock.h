#pragma once
// A lock that the copies of the game hold while they rewrite a file of one directory, so that a
// read-change-write of one copy never interleaves with another's. It is the kernel's advisory
// lock on the directory itself: no lock file is left behind, and a copy that dies (even by
// kill -9) lets go at once.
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
// Lets go of the lock (the destructor does the same).
void unlock_directory(DirectoryLock& lock);
