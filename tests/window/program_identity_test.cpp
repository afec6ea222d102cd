// Which copy of the game is running: the packaged program by its path, its data directory made
// private on demand, and the installed help read when the data directory has none.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/program_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

unsigned mode_of(const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

}  // namespace

TEST(window_program_identity, PackagedCopyIsTheProgramAtTheInstalledPath) {
    TempHome home;
    const fs::path games = home.root / "usr/games";
    fs::create_directories(games);
    write_bytes(games / "kreisla", "program");
    fs::create_symlink(games, home.root / "linked-games");
    write_bytes(home.root / "Kreisla.exe", "a setup's copy");
    struct Case {
        fs::path running;
        fs::path installed;
        bool packaged;
    };
    for (const Case& c : {Case{games / "kreisla", games / "kreisla", true},
                          Case{games / "kreisla", home.root / "linked-games/kreisla", true},
                          Case{home.root / "Kreisla.exe", games / "kreisla", false},
                          // Not installed (a build tree configured for a prefix it never reached).
                          Case{home.root / "nowhere/kreisla", home.root / "nowhere/kreisla", false}})
        EXPECT_EQ(is_packaged_program(c.running.string(), c.installed.string()), c.packaged)
            << c.running << " against " << c.installed;
}

TEST(window_program_identity, OwnDataDirectoryIsMadeForThePlayerAlone) {
    TempHome home;
    // A data home that is not there yet: every missing level is made 0700.
    const fs::path data_home = home.root / "fresh/.local/share";
    const std::string made = own_data_directory(data_home.string());
    EXPECT_EQ(made, (data_home / "kreisla").string());
    for (const fs::path& level : {home.root / "fresh", home.root / "fresh/.local", data_home, data_home / "kreisla"})
        EXPECT_EQ(mode_of(level), 0700u) << level;

    // Levels that are there keep the modes the player gave them, and a second start finds it.
    fs::create_directories(home.data / "kreisla");
    fs::permissions(home.data / "kreisla", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(own_data_directory(home.data.string()), (home.data / "kreisla").string());
    EXPECT_EQ(mode_of(home.data / "kreisla"), 0750u);

    // No directory can be had: a file in its place, or a data home that is not absolute.
    write_bytes(home.root / "taken", "");
    EXPECT_EQ(own_data_directory((home.root / "taken").string()), "");
    EXPECT_EQ(own_data_directory("relative/share"), "");
    EXPECT_EQ(own_data_directory(""), "");
}

TEST(window_program_identity, PackagedCopyFallsBackToTheInstalledHelp) {
    TempHome home;
    const fs::path installed = home.root / "share/games/kreisla";
    fs::create_directories(installed);
    write_bytes(home.work / "Kreisla.hlp", "the player's own");
    struct Case {
        const char* name;
        bool packaged;
        fs::path expected;
    };
    for (const Case& c : {Case{"Kreisla.hlp", true, home.work / "Kreisla.hlp"},
                          Case{"Whirlytiles.hlp", true, installed / "Whirlytiles.hlp"},
                          // A setup's copy reads its data directory only, as before.
                          Case{"Whirlytiles.hlp", false, home.work / "Whirlytiles.hlp"}})
        EXPECT_EQ(help_file_in(home.work.string(), c.name, c.packaged, installed.string()), c.expected.string())
            << c.name << (c.packaged ? " packaged" : " own copy");
}
