// Whole-file copies for the installer: new files, replacements, and sets that replace together.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_copy.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Source {
    int fd = -1;
    mode_t mode = 0;
};

bool open_source(const std::string& path, CopySource kind, Source& source) {
    // Never waits: a FIFO in a file's place would block the open until a writer came.
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    source.fd = open(path.c_str(), flags | O_NOFOLLOW);
    bool linked = false;
    if (source.fd < 0 && errno == ELOOP) {
        // A link: packagers put them in place of identical files. Only the user's own or the
        // system's is followed (another user could point theirs at any file), and what is opened
        // through it is judged by the open file itself.
        struct stat link {};
        if (lstat(path.c_str(), &link) != 0 || (link.st_uid != geteuid() && link.st_uid != 0))
            return false;
        source.fd = open(path.c_str(), flags);
        linked = true;
    }
    if (source.fd < 0)
        return false;
    struct stat st {};
    const bool ok = fstat(source.fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    (!linked || st.st_uid == geteuid() || st.st_uid == 0) &&
                    (kind != CopySource::program || (st.st_mode & 0111) != 0);
    if (!ok) {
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
bool copy_into_and_close(const Source& source, int target_fd) {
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

enum class TargetState { absent, file, empty_directory, unusable };

bool directory_is_empty(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d)
        return false;
    bool empty = true;
    while (const dirent* entry = readdir(d)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            empty = false;
            break;
        }
    }
    closedir(d);
    return empty;
}

// What has the target's name now. A link counts as a file: replacing it replaces the link
// itself, never what it points at. rename() cannot put a file over a directory: only an empty
// one may be cleared away, and one with contents is never emptied.
TargetState target_state(const std::string& target) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0)
        return errno == ENOENT ? TargetState::absent : TargetState::unusable;
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        return TargetState::file;
    if (S_ISDIR(st.st_mode) && directory_is_empty(target))
        return TargetState::empty_directory;
    return TargetState::unusable;
}

// A name beside path that nothing has yet, reserved by creating an empty file under it.
int make_temporary(const std::string& path, std::string& temporary) {
    // The name starts with a dot so that a file manager showing the directory meanwhile does not
    // offer it as one of the game's files.
    // The process id in the name lets a later run tell a copy left by a killed process from one
    // still being written.
    const std::string dir = directory_of(path);
    const std::string base = path.substr(path.rfind('/') + 1);
    temporary = (dir == "/" ? "" : dir) + "/." + base + "." + std::to_string(getpid()) + "-XXXXXX";
    return mkostemp(temporary.data(), O_CLOEXEC);
}

// A second name for the old target, so that it can come back if a later copy of the set fails.
// A hard link keeps the target in place meanwhile; where links are not possible the old file is
// renamed away instead.
bool keep_old(const std::string& target, const std::string& temporary, std::string& backup) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        backup = temporary + ".old" + std::to_string(attempt);
        if (link(target.c_str(), backup.c_str()) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        backup = temporary + ".old" + std::to_string(attempt);
        struct stat st {};
        if (lstat(backup.c_str(), &st) == 0)
            continue;
        return rename(target.c_str(), backup.c_str()) == 0;
    }
    return false;
}

// One target put in place, with what is needed to undo it.
struct Placed {
    std::string target;
    std::string backup;  // empty: there was no file before
    bool was_directory = false;
};

void undo_placement(const Placed& placed) {
    if (!placed.backup.empty()) {
        // When the backup is still a second link of the target itself, rename() does nothing:
        // the extra name is then dropped.
        rename(placed.backup.c_str(), placed.target.c_str());
        unlink(placed.backup.c_str());
        return;
    }
    unlink(placed.target.c_str());
    if (placed.was_directory)
        mkdir(placed.target.c_str(), 0777);
}

}  // namespace

bool file_copy_new(std::string_view source_path, std::string_view target_path, CopySource kind) {
    const std::string target(target_path);
    Source source;
    if (target.empty() || !open_source(std::string(source_path), kind, source))
        return false;
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok && !copy_into_and_close(source, fd)) {
        unlink(target.c_str());
        ok = false;
    }
    close(source.fd);
    return ok;
}

bool file_copy_replace(std::string_view source, std::string_view target, CopySource kind) {
    std::vector<StagedCopy> staged;
    return file_copy_stage(source, target, kind, staged) && file_copy_commit(staged);
}

bool file_copy_stage(std::string_view source_path, std::string_view target_path, CopySource kind,
                     std::vector<StagedCopy>& staged) {
    const std::string target(target_path);
    Source source;
    if (target.empty() || target.back() == '/' || target_state(target) == TargetState::unusable ||
        !open_source(std::string(source_path), kind, source))
        return false;
    std::string temporary;
    const int fd = make_temporary(target, temporary);
    const bool ok = fd >= 0 && copy_into_and_close(source, fd);
    close(source.fd);
    if (!ok) {
        if (fd >= 0)
            unlink(temporary.c_str());
        return false;
    }
    staged.push_back({temporary, target});
    return true;
}

bool file_copy_commit(std::vector<StagedCopy>& staged) {
    std::vector<Placed> placed;
    bool ok = true;
    std::size_t i = 0;
    for (; i < staged.size() && ok; ++i) {
        const StagedCopy& copy = staged[i];
        Placed step{copy.target, {}, false};
        switch (target_state(copy.target)) {
        case TargetState::absent:
            break;
        case TargetState::file:
            ok = keep_old(copy.target, copy.temporary, step.backup);
            break;
        case TargetState::empty_directory:
            ok = rmdir(copy.target.c_str()) == 0;
            step.was_directory = ok;
            break;
        case TargetState::unusable:
            ok = false;
            break;
        }
        if (ok && rename(copy.temporary.c_str(), copy.target.c_str()) != 0) {
            ok = false;
            undo_placement(step);
        } else if (ok) {
            placed.push_back(step);
        }
        if (!ok)
            unlink(copy.temporary.c_str());
    }
    if (ok) {
        for (const Placed& step : placed)
            if (!step.backup.empty())
                unlink(step.backup.c_str());
    } else {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it)
            undo_placement(*it);
        for (; i < staged.size(); ++i)
            unlink(staged[i].temporary.c_str());
    }
    staged.clear();
    return ok;
}

void file_copy_discard(std::vector<StagedCopy>& staged) {
    for (const StagedCopy& copy : staged)
        unlink(copy.temporary.c_str());
    staged.clear();
}

bool file_copy_leftover(std::string_view name, CopyLeftover& leftover) {
    // ".<target>.<pid>-<6 characters>" with ".old<n>" for a kept old file.
    if (name.size() < 2 || name.front() != '.')
        return false;
    bool old_file = false;
    if (const auto old = name.rfind(".old"); old != std::string_view::npos && old + 4 < name.size() &&
                                             name.substr(old + 4).find_first_not_of("0123456789") == std::string_view::npos) {
        old_file = true;
        name = name.substr(0, old);
    }
    const auto dash = name.rfind('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != 6)
        return false;
    const auto dot = name.rfind('.', dash);
    if (dot == std::string_view::npos || dot < 2 || dash - dot - 1 == 0 || dash - dot - 1 > 9)
        return false;
    const std::string_view digits = name.substr(dot + 1, dash - dot - 1);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.front() == '0')
        return false;
    for (const char c : name.substr(dash + 1))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    leftover.target_name = std::string(name.substr(1, dot - 1));
    leftover.pid = std::stoi(std::string(digits));
    leftover.old_file = old_file;
    return true;
}
