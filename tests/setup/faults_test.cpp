// Copies and launchers that fail midway: a full disk, distribution files that are no files.
#include "setup/installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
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

// An update replaces each file only once its new copy is whole.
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
    auto expected = installed;
    expected["Kreisla.exe"] = "game program 1.1";
    EXPECT_EQ(contents(f.target), expected) << "the old Setup.exe stays, and no temporary copy";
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
