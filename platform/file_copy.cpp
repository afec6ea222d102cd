#include "platform/file_copy.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Source {
    int fd = -1;
    mode_t mode = 0;
};

bool open_source(const std::string& path, Source& source) {
    // Never waits: a FIFO in a file's place would block the open until a writer came.
    source.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (source.fd < 0)
        return false;
    struct stat st {};
    if (fstat(source.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(source.fd);
        source.fd = -1;
        return false;
    }
    source.mode = st.st_mode & 07777 & ~(S_ISUID | S_ISGID);
    return true;
}

mode_t current_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

bool write_all(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool copy_contents(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!write_all(to, buffer, n))
            return false;
    }
}

// Copies into an already created, empty file and closes it; false when any step fails.
bool fill(const Source& source, int target_fd) {
    bool ok = copy_contents(source.fd, target_fd);
    ok = fchmod(target_fd, source.mode & ~current_umask()) == 0 && ok;
    ok = fsync(target_fd) == 0 && ok;
    ok = close(target_fd) == 0 && ok;
    return ok;
}

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool file_copy_new(std::string_view source_path, std::string_view target_path) {
    const std::string target(target_path);
    Source source;
    if (target.empty() || !open_source(std::string(source_path), source))
        return false;
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok && !fill(source, fd)) {
        unlink(target.c_str());
        ok = false;
    }
    close(source.fd);
    return ok;
}

bool file_copy_replace(std::string_view source_path, std::string_view target_path) {
    const std::string target(target_path);
    Source source;
    if (target.empty() || target.back() == '/' || !open_source(std::string(source_path), source))
        return false;

    // The temporary name starts with a dot so that a file manager showing the directory meanwhile
    // does not offer it as one of the game's files.
    const std::string dir = directory_of(target);
    const std::string base = target.substr(target.rfind('/') + 1);
    std::string temp = (dir == "/" ? "" : dir) + "/." + base + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    bool ok = fd >= 0 && fill(source, fd);
    close(source.fd);

    if (ok) {
        // rename() cannot replace a directory with a file: an empty one is cleared away first,
        // one with contents makes the copy fail.
        struct stat st {};
        if (lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            ok = rmdir(target.c_str()) == 0;
    }
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok && fd >= 0)
        unlink(temp.c_str());
    return ok;
}
