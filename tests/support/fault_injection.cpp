// Faults for tests: a full disk and a read-only directory.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fault_injection.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// fill() creates it and disarm() removes it, so both must use the same name. While it exists,
// directory_names lists it too.
constexpr const char* filler_name = ".filler";
// Big enough for the files a test writes and their temporaries, small enough to fill at once.
constexpr std::size_t tmpfs_bytes = 256 * 1024;

// f_bavail counts blocks of f_frsize bytes. A failed query gives 0, which reads as a full disk.
std::size_t free_bytes(const fs::path& dir) {
    struct statvfs st {};
    if (statvfs(dir.c_str(), &st) != 0)
        return 0;
    return static_cast<std::size_t>(st.f_bavail) * st.f_frsize;
}

// Writes the filler until the file system refuses, then gives back whole pages until room bytes
// (rounded up to a page) are free.
bool fill(const fs::path& dir, std::size_t room) {
    const fs::path filler = dir / filler_name;
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Real writes are needed: a file merely extended with ftruncate would be sparse and take up no
    // space.
    static const char block[4096] = {};
    for (;;) {
        // A short write does not end the loop; the next one gets the error.
        const ssize_t n = write(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
    }
    const long page = sysconf(_SC_PAGESIZE);
    // With pages of 4096 bytes, a room of 5000 gives (5000 + 4095) / 4096 = 2 pages, so 8192 bytes
    // are freed.
    const off_t give_back = static_cast<off_t>((room + page - 1) / page * page);
    const off_t size = lseek(fd, 0, SEEK_END) / page * page;
    const bool ok = size >= give_back && ftruncate(fd, size - give_back) == 0;
    close(fd);
    // The free space is measured again, so a result other than the rounded room counts as failure.
    return ok && free_bytes(dir) == static_cast<std::size_t>(give_back);
}

}  // namespace

bool running_as_root() { return geteuid() == 0; }

std::string method_name(DiskFullMethod method) {
    return method == DiskFullMethod::tmpfs ? "tmpfs" : "file_size_limit";
}

// An error from creating the directory is not examined here; for tmpfs it shows up as a failed
// mount. The size limit needs no preparation, so it is ready at once and takes effect in arm().
DiskFull::DiskFull(DiskFullMethod m, const fs::path& d) : method(m), dir(d) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (method == DiskFullMethod::file_size_limit) {
        ready_ = true;
        return;
    }
    if (!running_as_root())
        return;
    const std::string options = "size=" + std::to_string(tmpfs_bytes) + ",mode=0755";
    mounted_ = mount("kreisla-test", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    ready_ = mounted_;
}

DiskFull::~DiskFull() {
    disarm();
    // A lazy unmount detaches the directory even if a file in it is still open.
    if (mounted_)
        umount2(dir.c_str(), MNT_DETACH);
}

bool DiskFull::arm(std::size_t room) {
    if (!ready_)
        return false;
    if (method == DiskFullMethod::tmpfs)
        return fill(dir, room);
    if (getrlimit(RLIMIT_FSIZE, &old_limit_) != 0)
        return false;
    // Comes before the limit, because the default action of SIGXFSZ ends the process.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old_limit_;
    // Only the soft limit is lowered. The hard one stays, so disarm() can raise the soft limit
    // again without privileges.
    limit.rlim_cur = static_cast<rlim_t>(room);
    limited_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    return limited_;
}

void DiskFull::disarm() {
    // The limit goes first and the handler second, the reverse of arm(). Clearing the flag makes
    // the destructor's call harmless after an explicit one.
    if (limited_) {
        setrlimit(RLIMIT_FSIZE, &old_limit_);
        std::signal(SIGXFSZ, old_handler_);
        limited_ = false;
    }
    if (mounted_) {
        std::error_code ec;
        fs::remove(dir / filler_name, ec);
    }
}

ReadOnlyDirectory::ReadOnlyDirectory(const fs::path& dir) : dir_(dir) {
    if (running_as_root()) {
        // Two steps, since Linux does not apply the read-only flag when a bind mount is first
        // made. If the remount fails, mounted_ still has the destructor undo the first step.
        mounted_ = mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_)
            active_ = mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        return;
    }
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
    // Asks the system whether writing is really refused, instead of relying on the changed bits.
    active_ = !ec && access(dir.c_str(), W_OK) != 0;
}

ReadOnlyDirectory::~ReadOnlyDirectory() {
    if (mounted_) {
        umount2(dir_.c_str(), MNT_DETACH);
        return;
    }
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add, ec);
}

std::vector<std::string> directory_names(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the loop without throwing, so a missing directory gives an empty list.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
