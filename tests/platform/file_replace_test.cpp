// Atomic replacement: whole or not at all, permissions kept, only through the user's own links,
// and what a killed writer left beside the file removed; a shared file keeps its owner.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>
#include <vector>

#include "tests/support/fault_injection.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// Anyone but the test's own user.
constexpr uid_t other_user = 65534;

mode_t mode_of(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(platform_file_replace, ReplacesWholeAndKeepsThePermissions) {
    TempHome home;
    const fs::path file = home.work / "scores";
    EXPECT_TRUE(file_replace(file.string(), "first"));
    EXPECT_EQ(read_bytes(file), "first");
    const mode_t umask_now = ::umask(0);
    ::umask(umask_now);
    EXPECT_EQ(mode_of(file), 0666 & ~umask_now) << "a new file";
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_TRUE(file_replace(file.string(), std::string("second\0line\r\n", 13)));
    EXPECT_EQ(read_bytes(file), std::string("second\0line\r\n", 13));
    EXPECT_EQ(mode_of(file), 0640u) << "an old file's bits stay";
    EXPECT_EQ(directory_names(home.work), std::vector<std::string>{"scores"}) << "no temporary file is left";
}

TEST(platform_file_replace, WhatCannotBeWrittenLeavesTheOldFile) {
    TempHome home;
    const fs::path file = home.work / "scores";
    write_bytes(file, "old");
    fs::create_directory(home.work / "dir");
    ASSERT_EQ(mkfifo((home.work / "fifo").c_str(), 0600), 0);
    fs::create_symlink(home.work / "fifo", home.work / "to fifo");
    fs::create_symlink("loop", home.work / "loop");
    for (const char* name : {"dir", "fifo", "to fifo", "loop", "missing dir/scores"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(file_replace((home.work / name).string(), "new"));
    }
    EXPECT_EQ(read_bytes(file), "old");
    EXPECT_EQ(directory_names(home.work), (std::vector<std::string>{"dir", "fifo", "loop", "scores", "to fifo"}));
    EXPECT_TRUE(fs::is_empty(home.work / "dir"));
}

// A full disk at any point of the write: the old file stays whole, no temporary file stays.
TEST(platform_file_replace, AFullDiskLeavesTheOldFileWhole) {
    for (DiskFullMethod method : {DiskFullMethod::tmpfs, DiskFullMethod::file_size_limit}) {
        SCOPED_TRACE(method_name(method));
        TempHome home;
        DiskFull full(method, home.root / "disk");
        if (!full.ready())
            continue;  // a tmpfs needs root
        const fs::path file = full.dir / "scores";
        ASSERT_TRUE(file_replace(file.string(), "old"));
        ASSERT_TRUE(full.arm(100));
        EXPECT_FALSE(file_replace(file.string(), std::string(100000, 'x')));
        full.disarm();
        EXPECT_EQ(read_bytes(file), "old");
        EXPECT_EQ(directory_names(full.dir), std::vector<std::string>{"scores"});
    }
}

// The user's own links are written through, so a file kept elsewhere stays there; a link of
// another user is never followed (the protected-links rule of shared directories), and a file of
// another user at its end is written where the user may write it.
TEST(platform_file_replace, OnlyTheUsersOwnLinksAndFilesAreWritten) {
    const struct {
        const char* what;
        bool link_is_others;    // the link at the name belongs to another user
        bool target_is_others;  // the file it leads to belongs to another user
        bool second_link;       // the name leads through two links of the user
        bool written;
    } cases[] = {
        {"the user's link to the user's file", false, false, false, true},
        {"the user's two links to the user's file", false, false, true, true},
        {"another user's link to the user's file", true, false, false, false},
        {"the user's link to another user's file (mode 644, written by root's rights)", false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.link_is_others || c.target_is_others) && geteuid() != 0)
            continue;  // giving a file to another user needs root
        TempHome home;
        fs::create_directory(home.root / "elsewhere");
        const fs::path target = home.root / "elsewhere" / "kept";
        write_bytes(target, "kept");
        const fs::path name = home.work / "scores";
        if (c.second_link) {
            fs::create_symlink(target, home.root / "middle");
            fs::create_symlink("../middle", name);
        } else {
            fs::create_symlink(target, name);
        }
        if (c.link_is_others) {
            ASSERT_EQ(::lchown(name.c_str(), other_user, other_user), 0);
        }
        if (c.target_is_others) {
            ASSERT_EQ(::chown(target.c_str(), other_user, other_user), 0);
        }

        std::string resolved;
        EXPECT_EQ(file_write_target(name.string(), resolved), c.written);
        EXPECT_EQ(file_replace(name.string(), "new"), c.written);
        EXPECT_EQ(read_bytes(target), c.written ? "new" : "kept");
        EXPECT_TRUE(fs::is_symlink(name)) << "the link itself stays a link";
        if (c.written) {
            EXPECT_TRUE(fs::equivalent(resolved, target)) << resolved;
        }
    }
}

// Another user's file: the normal permissions decide, but in a world-writable sticky directory
// (where it may have been put for the user to write over) it is refused, as the kernel's
// protected-regular rule refuses it.
TEST(platform_file_replace, AFileOfAnotherUserIsWrittenWhereThePermissionsAllow) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a second user needs root";
    const struct {
        const char* what;
        fs::perms directory;
        mode_t file;
        bool written;
    } cases[] = {
        {"writable, in a shared directory without the sticky bit", fs::perms(0777), 0666, true},
        {"read-only for the user", fs::perms(0777), 0644, false},
        {"writable, in a world-writable sticky directory", fs::perms(01777), 0666, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        fs::permissions(home.root, fs::perms(0711));
        const fs::path dir = home.root / "shared";
        fs::create_directory(dir);
        fs::permissions(dir, c.directory);
        const fs::path file = dir / "scores";
        write_bytes(file, "theirs");
        ASSERT_EQ(::chmod(file.c_str(), c.file), 0);  // root's file; the writer below is another user
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(other_user) != 0 || ::setuid(other_user) != 0)
                ::_exit(2);
            ::_exit(file_replace(file.string(), "mine") ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.written ? 1 : 0);
        EXPECT_EQ(read_bytes(file), c.written ? "mine" : "theirs");
        EXPECT_EQ(directory_names(dir), std::vector<std::string>{"scores"});
    }
}

// What a writer killed in the middle leaves beside the file: its temporaries go at the next
// start once its process is gone; a running writer's, other names and other kinds stay.
TEST(platform_file_replace, AbandonedTemporariesAreRemovedAndNothingElse) {
    TempHome home;
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone), live = std::to_string(::getppid());
    const fs::path file = home.work / "scores";
    write_bytes(file, "kept");
    const std::vector<std::string> abandoned = {".scores." + dead + "-1", ".scores." + dead + "-27"};
    const std::vector<std::string> kept = {
        ".scores." + live + "-1",  // a writer that still runs
        ".scores." + dead,  ".scores." + dead + "-", ".scores." + dead + "-1x", ".scores.x-1",
        ".other." + dead + "-1", "scores." + dead + "-1", ".scores." + dead + "-1.bak",
    };
    for (const std::string& name : abandoned)
        write_bytes(home.work / name, "half");
    for (const std::string& name : kept)
        write_bytes(home.work / name, "other");
    fs::create_directory(home.work / (".scores." + dead + "-3"));  // not a file

    EXPECT_EQ(remove_abandoned_temporaries(file.string()), 2);
    std::vector<std::string> expected = kept;
    expected.push_back("scores");
    expected.push_back(".scores." + dead + "-3");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(directory_names(home.work), expected);
    EXPECT_EQ(read_bytes(file), "kept");
}

TEST(platform_file_replace, ADirectoryNameThatIsNoUtf8IsWrittenByItsBytes) {
    TempHome home;
    const std::string dir = home.work.string() + "/Spiele \xE4\xFF";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    EXPECT_TRUE(file_replace(dir + "/scores", "bytes"));
    EXPECT_EQ(read_bytes(dir + "/scores"), "bytes");
}

// The case the rule is for, as the kernel sees it: a user's game writes into a shared sticky
// directory where another user (here root) planted a link to the first user's own file.
TEST(platform_file_replace, ASecondUserNeverWritesThroughALinkPlantedForIt) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a second user needs root";
    TempHome home;
    fs::permissions(home.root, fs::perms(0711));
    const fs::path shared = home.root / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    const fs::path victims_file = shared / "victims-file";
    write_bytes(victims_file, "kept");
    ASSERT_EQ(::chown(victims_file.c_str(), other_user, other_user), 0);
    fs::create_symlink(victims_file, shared / "highs.kla");  // root's link

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(other_user) != 0 || ::setuid(other_user) != 0)
            ::_exit(2);
        int failures = 0;
        if (file_replace((shared / "highs.kla").string(), "planted"))
            failures |= 4;
        // The same user's own link to its own file is written through.
        if (::symlink(victims_file.c_str(), (shared / "own.kla").c_str()) != 0 ||
            !file_replace((shared / "own.kla").string(), "own"))
            failures |= 8;
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_bytes(victims_file), "own");
}

namespace {

struct FileState {
    std::string bytes;
    struct stat st;
};

FileState state_of(const fs::path& file) {
    FileState state{read_bytes(file), {}};
    ::stat(file.c_str(), &state.st);
    return state;
}

// Runs f in a child process as the user other_user (with the groups given) and returns its exit
// code, or -1 when it could not become that user.
template <typename F>
int as_other_user(std::vector<gid_t> groups, F f) {
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(other_user) != 0 || ::setuid(other_user) != 0)
            ::_exit(99);
        ::_exit(f());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 99)
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

// A file the users of a machine share keeps its owner, its group and its mode: where a new file
// would belong to the writer (another user's file, or the writer's own with a group the writer
// cannot give it) or the folder may not be written, it is written in place; else it is replaced
// as any other file, whose group the writer may give it. Where the permissions refuse it, nothing
// is written.
TEST(platform_file_replace, ASharedFileKeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a second user needs root";
    constexpr gid_t users = 100;  // a group the writer belongs to
    enum class Outcome { in_place, replaced, refused };
    using enum Outcome;
    const struct {
        const char* what;
        mode_t directory;
        uid_t owner;
        gid_t group;
        mode_t file;
        Outcome outcome;
    } cases[] = {
        {"root's 0666 file in root's 0755 folder", 0755, 0, 0, 0666, in_place},
        {"root's 0666 file in a world-writable folder without the sticky bit", 0777, 0, 0, 0666, in_place},
        {"the writer's own 0640 file in root's 0755 folder", 0755, other_user, other_user, 0640, in_place},
        {"the writer's own file of a group the writer is not in", 0777, other_user, 0, 0664, in_place},
        {"the writer's own file of a group the writer is in", 0777, other_user, users, 0664, replaced},
        {"the writer's own 0640 file in a world-writable folder", 0777, other_user, other_user, 0640, replaced},
        {"root's 0644 file", 0777, 0, 0, 0644, refused},
        {"root's 0666 file in a world-writable sticky folder", 01777, 0, 0, 0666, refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        fs::permissions(home.root, fs::perms(0711));
        const fs::path dir = home.root / "shared";
        fs::create_directory(dir);
        ASSERT_EQ(::chmod(dir.c_str(), c.directory), 0);
        const fs::path file = dir / "scores";
        write_bytes(file, "theirs, and longer than the new bytes");
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.file), 0);
        const FileState before = state_of(file);

        const int written = as_other_user({users}, [&] { return file_replace_keeping_owner(file.string(), "mine") ? 1 : 0; });
        ASSERT_GE(written, 0) << "could not become the other user";
        const FileState after = state_of(file);
        EXPECT_EQ(written, c.outcome == refused ? 0 : 1);
        EXPECT_EQ(after.bytes, c.outcome == refused ? before.bytes : "mine");
        EXPECT_EQ(after.st.st_uid, c.owner);
        EXPECT_EQ(after.st.st_gid, c.group);
        EXPECT_EQ(after.st.st_mode & 07777, c.file);
        if (c.outcome == replaced) {
            EXPECT_NE(after.st.st_ino, before.st.st_ino) << "replaced whole, as any other file";
        } else {
            EXPECT_EQ(after.st.st_ino, before.st.st_ino);
        }
        EXPECT_EQ(directory_names(dir), std::vector<std::string>{"scores"}) << "no temporary file is left";
    }
}

// The user's own file in the user's own folder is replaced whole, as before; and root writing a
// user's file (a game started with sudo) leaves it the user's.
TEST(platform_file_replace, AFileKeepsItsOwnerWhenRootWritesIt) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a second user needs root";
    TempHome home;
    const fs::path file = home.work / "scores";
    write_bytes(file, "the user's");
    ASSERT_EQ(::chown(file.c_str(), other_user, other_user), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    const FileState before = state_of(file);
    ASSERT_TRUE(file_replace_keeping_owner(file.string(), "root's"));
    const FileState after = state_of(file);
    EXPECT_EQ(after.bytes, "root's");
    EXPECT_NE(after.st.st_ino, before.st.st_ino) << "replaced whole: root may hand the new file over";
    EXPECT_EQ(after.st.st_uid, other_user);
    EXPECT_EQ(after.st.st_gid, static_cast<gid_t>(other_user));
    EXPECT_EQ(after.st.st_mode & 07777, 0600u);
}

// An in-place write that fails (here past a file-size limit, as on a full disk) says so, and
// puts the old bytes back; no temporary is left.
TEST(platform_file_replace, AFailedWriteInPlaceSaysSoAndKeepsTheOldBytes) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a second user needs root";
    TempHome home;
    fs::permissions(home.root, fs::perms(0711));
    const fs::path dir = home.root / "shared";
    fs::create_directory(dir);
    fs::permissions(dir, fs::perms(0755));
    const fs::path file = dir / "scores";
    write_bytes(file, "old bytes");
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    const int written = as_other_user({}, [&] {
        DiskFull disk(DiskFullMethod::file_size_limit, dir);
        if (!disk.arm(100))
            return 2;
        return file_replace_keeping_owner(file.string(), std::string(100000, 'x')) ? 1 : 0;
    });
    EXPECT_EQ(written, 0);
    EXPECT_EQ(read_bytes(file), "old bytes");
    EXPECT_EQ(directory_names(dir), std::vector<std::string>{"scores"});
}
