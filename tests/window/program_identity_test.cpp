// Which copy of the game is running: the packaged program by its path, and the installed help
// read when its data directory has none.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/program_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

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

TEST(window_program_identity, PackagedCopyFallsBackToTheInstalledHelp) {
    TempHome home;
    const fs::path installed = home.root / "share/games/kreisla";
    fs::create_directories(installed);
    write_bytes(home.work / "Kreisla.hlp", "the player's own");
    struct Case {
        fs::path own;  // empty: no data directory
        const char* name;
        bool packaged;
        fs::path expected;
    };
    for (const Case& c : {Case{home.work / "Kreisla.hlp", "Kreisla.hlp", true, home.work / "Kreisla.hlp"},
                          Case{home.work / "Whirlytiles.hlp", "Whirlytiles.hlp", true, installed / "Whirlytiles.hlp"},
                          Case{"", "Kreisla.hlp", true, installed / "Kreisla.hlp"},
                          // A setup's copy reads its data directory only, as before.
                          Case{home.work / "Whirlytiles.hlp", "Whirlytiles.hlp", false, home.work / "Whirlytiles.hlp"}})
        EXPECT_EQ(help_file_in(c.own.string(), c.name, c.packaged, installed.string()), c.expected.string())
            << c.own << (c.packaged ? " packaged" : " own copy");
}
