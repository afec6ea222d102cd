// The registry store's file: reading it without ever waiting, and replacing it whole under its lock.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry/registry_file.h"
#include "platform/files/file_lock.h"
#include "platform/files/file_read.h"
#include "platform/files/file_replace.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QString>

#include <cstdio>
#include <sys/stat.h>

namespace {

// Writers hold the lock for milliseconds; a lock held longer than this belongs to a hung program.
constexpr int lock_wait_ms = 5000;
// A lock file older than this is abandoned. A dead owner is seen at once by its process id, but a
// writer killed between creating its lock file and writing its id there leaves an empty one, and
// only its age frees that (Qt's default of 30 s would lose every write meanwhile).
constexpr int stale_lock_ms = 2000;

QString qpath(const std::string& s) { return QString::fromStdString(s); }

// The file's bytes. Only a regular file of bounded size is read; opening never blocks (a FIFO or
// a device in its place is refused before anything is read).
RegistryFileState read_file(const std::string& path, std::string& bytes) {
    switch (file_read_regular(path, registry_text_limit, bytes)) {
    case FileRead::ok: return RegistryFileState::ok;
    case FileRead::missing: return RegistryFileState::missing;
    case FileRead::longer:
    case FileRead::refused:
    case FileRead::failed: break;
    }
    return RegistryFileState::damaged;
}

// Moves a damaged store file out of the way under a name of its own, so a hand edit survives.
bool move_aside(const std::string& path) {
    std::string target = path + ".damaged";
    struct stat st {};
    for (int n = 1; ::lstat(target.c_str(), &st) == 0; ++n) {
        if (n > 999)
            return false;
        target = path + ".damaged." + std::to_string(n);
    }
    return ::rename(path.c_str(), target.c_str()) == 0;
}

}  // namespace

RegistryFile load_registry_file(const std::string& path) {
    RegistryFile loaded;
    std::string bytes;
    loaded.state = read_file(path, bytes);
    if (loaded.state == RegistryFileState::ok && !parse_registry_text(bytes, loaded.root))
        loaded.state = RegistryFileState::damaged;
    if (loaded.state != RegistryFileState::ok)
        loaded.root = RegistryNode{};
    return loaded;
}

bool transact_registry_file(const std::string& path, std::string_view header,
                            const std::function<bool(RegistryNode& root, bool& changed)>& change) {
    const QString dir = QFileInfo(qpath(path)).absolutePath();
    if (!QDir().mkpath(dir))
        return false;
    QLockFile lock(qpath(path + ".lock"));
    lock.setStaleLockTime(stale_lock_ms);
    // A shut-down bounds every wait (limit_lock_waits); what it cannot write stays unwritten.
    if (!lock.tryLock(lock_wait_within_limit(lock_wait_ms)))
        return false;
    RegistryFile loaded = load_registry_file(path);
    bool changed = false;
    if (!change(loaded.root, changed))
        return false;
    if (!changed)
        return true;
    // A file larger than the store reads would read as damaged: the write is refused instead.
    const std::string text = registry_text(loaded.root, header);
    if (text.size() > registry_text_limit)
        return false;
    if (loaded.state == RegistryFileState::damaged && !move_aside(path))
        return false;
    return file_replace(path, text);
}

void remove_abandoned_registry_files(const std::string& path) {
    remove_abandoned_temporaries(path);
    // The lock's own protocol frees a lock file whose writer is gone; taking it and letting go
    // removes the file. A lock that a running program holds is left to it.
    for (const std::string& name : {path + ".lock", path + ".lock.rmlock"}) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        QLockFile lock(qpath(name));
        lock.setStaleLockTime(stale_lock_ms);
        if (lock.tryLock(0))
            lock.unlock();
    }
}
