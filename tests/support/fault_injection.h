#pragma once
// Faults a test can inject into the files of a TempHome: a full disk, a read-only directory.
//
// Root ignores permission bits, so for root the faults are real file systems: a small tmpfs that
// is filled up, a read-only bind mount. Without root the same faults come from a file-size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored so that a write past it fails with EFBIG) and from taking
// the write bits away. Mounts are undone when the object goes, before TempHome removes its files.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/resource.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

bool running_as_root();

enum class DiskFullMethod { tmpfs, file_size_limit };
std::string method_name(DiskFullMethod method);

// A full disk for the files of one directory.
//   tmpfs: a fresh tmpfs is mounted over dir at once (root only; its earlier contents are hidden,
//          so write the files of the test after this); arm() fills it up to room bytes.
//   file_size_limit: arm() lets no file of this process grow past room bytes.
struct DiskFull {
    DiskFull(DiskFullMethod method, const std::filesystem::path& dir);
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

    // False when the fault cannot be had here (tmpfs without root, or the mount failed).
    bool ready() const { return ready_; }
    // From now on, writing more than room bytes fails as on a full disk. False if it could not.
    bool arm(std::size_t room);
    // Room again, as before arm().
    void disarm();

    DiskFullMethod method;
    std::filesystem::path dir;

  private:
    bool ready_ = false;
    bool mounted_ = false;
    bool limited_ = false;
    struct rlimit old_limit_ {};
    void (*old_handler_)(int) = nullptr;
};

// dir made read-only for the object's lifetime: a read-only bind mount for root, the write bits
// taken away otherwise. active() is false when neither worked.
struct ReadOnlyDirectory {
    explicit ReadOnlyDirectory(const std::filesystem::path& dir);
    ~ReadOnlyDirectory();
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;
    bool active() const { return active_; }

  private:
    std::filesystem::path dir_;
    bool active_ = false;
    bool mounted_ = false;
};

// The names in a directory, sorted ("" entries never appear).
std::vector<std::string> directory_names(const std::filesystem::path& dir);
