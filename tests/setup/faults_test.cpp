// Copies and launchers that fail midway: a full disk, distribution files that are no files.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "setup/setup_ids.h"
#include "setup/setup_registry.h"
#include "setup/shortcuts.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/fault_injection.h"

namespace fs = std::filesystem;

namespace {

const RegistryRoot user = RegistryRoot::current_user;
using Warnings = std::vector<std::pair<int, int>>;
const Warnings copy_failed = {{IDS_COPY_FAILED, IDS_COPY_FAILED_CAPTION}};

// Every file of a directory with its bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : directory_names(dir))
        files[name] = read_bytes(dir / name);
    return files;
}

class SetupDiskFullTest : public testing::TestWithParam<DiskFullMethod> {};

std::string method_of(const testing::TestParamInfo<DiskFullMethod>& info) { return method_name(info.param); }

// Room for a page per small file, not for the big setup program.
constexpr std::size_t room = 4 * 4096;
const std::string big_setup(256 * 1024 - 1, 's');

}  // namespace

// The disk fills up during the copy of the fourth file: the message, and nothing else lost.
TEST_P(SetupDiskFullTest, InstallationStopsWithItsMessageAndKeepsEverythingElse) {
    SetupFixture f;
    DiskFull full(GetParam(), f.target);
    if (!full.ready())
        GTEST_SKIP() << "a tmpfs needs root";
    f.write_dist("Setup.exe", big_setup, 0755);
    write_bytes(f.target / "notes.txt", "the user's own");
    const auto dist_before = contents(f.dist);
    ASSERT_TRUE(full.arm(room));
    EXPECT_FALSE(f.install(true, true));
    full.disarm();

    EXPECT_EQ(f.warnings, copy_failed);
    EXPECT_EQ(f.positions.back(), 200) << "three copies made, the fourth failed";
    EXPECT_EQ(contents(f.target), (std::map<std::string, std::string>{{"Kreisla.exe", "game program"},
                                                                       {"Kreisla.hlp", "Hilfe"},
                                                                       {"Whirlytiles.hlp", "help"},
                                                                       {"notes.txt", "the user's own"}}))
        << "no part of Setup.exe is left, the earlier copies are whole";
    EXPECT_EQ(contents(f.dist), dist_before);
    EXPECT_EQ(registry_value(user, settings_key_path, "DataPath"), f.target.string());
    EXPECT_TRUE(game_is_installed()) << "so the next start offers update and removal";
}

// An update replaces its files only once every new copy is whole.
TEST_P(SetupDiskFullTest, UpdateKeepsTheInstalledFilesWhole) {
    SetupFixture f;
    DiskFull full(GetParam(), f.target);
    if (!full.ready())
        GTEST_SKIP() << "a tmpfs needs root";
    ASSERT_TRUE(f.install(true, false));
    const auto installed = contents(f.target);
    f.write_dist("d1", "game program 1.1", 0755);
    f.write_dist("Setup.exe", big_setup, 0755);
    ASSERT_TRUE(full.arm(room));
    EXPECT_FALSE(f.update(true));
    full.disarm();

    EXPECT_EQ(f.warnings, copy_failed);
    EXPECT_EQ(contents(f.target), installed) << "all old files stay, the new program too waits for the rest";
    EXPECT_EQ(fs::status(f.target / "Setup.exe").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
}

// A launcher written again on a full disk stays as it was.
TEST_P(SetupDiskFullTest, LauncherIsReplacedWholeOrNotAtAll) {
    SetupFixture f;
    DiskFull full(GetParam(), f.home.data / "applications");
    if (!full.ready())
        GTEST_SKIP() << "a tmpfs needs root";
    ASSERT_TRUE(f.install(true, false));
    create_shortcut(ShellFolder::start_menu);
    const fs::path launcher = full.dir / "Kreisla.desktop";
    const std::string old = read_bytes(launcher);
    ASSERT_FALSE(old.empty());

    setup_state.install_dir = (f.home.root / "elsewhere").string() + "/";
    ASSERT_TRUE(full.arm(0));
    create_shortcut(ShellFolder::start_menu);
    full.disarm();
    EXPECT_EQ(read_bytes(launcher), old);
    EXPECT_EQ(directory_names(full.dir), std::vector<std::string>{"Kreisla.desktop"});
}

INSTANTIATE_TEST_SUITE_P(setup_faults, SetupDiskFullTest,
                         testing::Values(DiskFullMethod::tmpfs, DiskFullMethod::file_size_limit), method_of);

// Distribution files that cannot be copied as files: the message, never a wait or an endless copy.
TEST(setup_faults, ADistributionFileThatIsNoFileStopsWithTheCopyMessage) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& source);
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        fs::remove(f.dist / "d2");
        c.make(f.dist / "d2");
        EXPECT_FALSE(f.install(true, true));
        EXPECT_EQ(f.warnings, copy_failed);
        EXPECT_EQ(f.positions.back(), 137);
        EXPECT_EQ(contents(f.target), (std::map<std::string, std::string>{{"Kreisla.exe", "game program"}}));
    }
}

// An update whose disk fills up at any one of its five copies: every installed file as before,
// byte for byte, and no copy left beside them.
TEST_P(SetupDiskFullTest, UpdateFullAtAnyCopyLeavesTheInstallationAsItWas) {
    const char* sources[] = {"d1", "d2", "d3", "Setup.exe", "README.TXT"};
    for (const char* big : sources) {
        SCOPED_TRACE(big);
        SetupFixture f;
        DiskFull full(GetParam(), f.target);
        if (!full.ready())
            GTEST_SKIP() << "a tmpfs needs root";
        ASSERT_TRUE(f.install(true, true));
        const auto installed = contents(f.target);
        for (const char* source : sources)
            f.write_dist(source, std::string(source) + " 1.1", 0755);
        f.write_dist(big, std::string(64 * 1024, 'n'), 0755);
        ASSERT_TRUE(full.arm(room));
        EXPECT_FALSE(f.update(true));
        full.disarm();
        EXPECT_EQ(f.warnings, copy_failed);
        EXPECT_EQ(contents(f.target), installed);
    }
}

// A distribution file that is missing, unreadable, no plain file, or a link (even to a readable
// file, as one planted in the distribution would be), or a game program that cannot be run:
// the update stops with the copy message and changes nothing.
TEST(setup_faults, AnUpdateWithABadDistributionFileChangesNothing) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& source);
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}},
        {"unreadable",
         [](const fs::path& p) {
             write_bytes(p, "new");
             fs::permissions(p, fs::perms::none);
         }},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to another user's file",
         [](const fs::path& p) {
             const fs::path theirs = p.parent_path() / "theirs";
             write_bytes(theirs, "planted");
             fs::permissions(theirs, fs::perms(0755));
             if (running_as_root()) {
                 ASSERT_EQ(chown(theirs.c_str(), 4242, 4242), 0);
             }
             fs::create_symlink(theirs, p);
         }},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); }},
    };
    for (const char* source : {"d1", "d2", "d3", "Setup.exe", "README.TXT"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(source) + ", " + c.what);
            if (std::string(c.what) == "unreadable" && running_as_root())
                continue;  // root reads it anyway
            if (std::string(c.what) == "a link to another user's file" && !running_as_root())
                continue;  // only root can give a file away
            SetupFixture f;
            ASSERT_TRUE(f.install(false, true));
            const auto installed = contents(f.target);
            for (const char* other : {"d1", "d2", "d3", "Setup.exe", "README.TXT"})
                f.write_dist(other, std::string(other) + " 1.1", 0755);
            fs::remove(f.dist / source);
            c.make(f.dist / source);
            EXPECT_FALSE(f.update(false));
            EXPECT_EQ(f.warnings, copy_failed);
            EXPECT_EQ(contents(f.target), installed);
        }
    }
    SetupFixture f;
    ASSERT_TRUE(f.install(false, true));
    const auto installed = contents(f.target);
    f.write_dist("d1", "not a program", 0644);
    EXPECT_FALSE(f.update(false)) << "a game program without a run bit";
    EXPECT_EQ(contents(f.target), installed);
}

// The same for an installation: a d1 that is a link another user planted or points to another
// user's file, or that cannot be run, is never installed as the game.
TEST(setup_faults, AnInstallationNeverCopiesALinkedOrUnrunnableProgram) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& d1, const fs::path& dist);
    };
    const Case cases[] = {
        {"a link to a file that cannot be run",
         [](const fs::path& d1, const fs::path& dist) {
             write_bytes(dist / "notes", "text");
             fs::create_symlink(dist / "notes", d1);
         }},
        {"a link to another user's program",
         [](const fs::path& d1, const fs::path& dist) {
             write_bytes(dist / "theirs", "game program");
             fs::permissions(dist / "theirs", fs::perms(0755));
             if (running_as_root()) {
                 ASSERT_EQ(chown((dist / "theirs").c_str(), 4242, 4242), 0);
             } else {
                 fs::permissions(dist / "theirs", fs::perms(0644));  // refused for its run bit instead
             }
             fs::create_symlink(dist / "theirs", d1);
         }},
        {"another user's link to a program",
         [](const fs::path& d1, const fs::path& dist) {
             write_bytes(dist / "real", "game program");
             fs::permissions(dist / "real", fs::perms(0755));
             fs::create_symlink(dist / "real", d1);
             if (running_as_root()) {
                 ASSERT_EQ(lchown(d1.c_str(), 4242, 4242), 0);
             }
         }},
        {"not runnable", [](const fs::path& d1, const fs::path&) { write_bytes(d1, "game program"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        fs::remove(f.dist / "d1");
        c.make(f.dist / "d1", f.dist);
        EXPECT_FALSE(f.install(true, true));
        EXPECT_EQ(f.warnings, copy_failed);
        EXPECT_EQ(f.positions.back(), 34);
        EXPECT_TRUE(contents(f.target).empty());
    }
}

// A packager that de-duplicates identical files leaves links in the distribution: the user's or
// the system's links to their files are installed as the files they point at; a link to another
// user's file is still refused.
TEST(setup_faults, ADistributionOfLinksInstallsTheFilesTheyNameUnlessAnotherUserOwnsThem) {
    SetupFixture f;
    const fs::path store = f.home.root / "store";
    fs::create_directories(store);
    for (const char* name : {"d1", "d2", "d3", "Setup.exe", "README.TXT"}) {
        fs::rename(f.dist / name, store / name);
        fs::create_symlink(store / name, f.dist / name);
    }
    // The two help files alike: one link to the other.
    fs::remove(f.dist / "d3");
    fs::create_symlink("d2", f.dist / "d3");
    EXPECT_TRUE(f.install(true, true));
    EXPECT_TRUE(f.warnings.empty());
    for (const char* name : {"Kreisla.exe", "Kreisla.hlp", "Whirlytiles.hlp", "Setup.exe", "Readme.txt"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(f.target / name))) << name;
    EXPECT_EQ(read_bytes(f.target / "Whirlytiles.hlp"), "Hilfe");
    EXPECT_NE(fs::status(f.target / "Kreisla.exe").permissions() & fs::perms::owner_exec, fs::perms::none);

    if (running_as_root()) {
        SetupFixture g;
        const fs::path theirs = g.home.root / "theirs";
        write_bytes(theirs, "planted help");
        ASSERT_EQ(chown(theirs.c_str(), 4242, 4242), 0);
        fs::remove(g.dist / "d2");
        fs::create_symlink(theirs, g.dist / "d2");
        EXPECT_FALSE(g.install(true, true));
        EXPECT_EQ(g.warnings, copy_failed);
        EXPECT_FALSE(fs::exists(g.target / "Kreisla.hlp"));
    }
}
