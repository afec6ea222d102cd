// Names resolved against a directory's real entries without regard to case.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell/shell_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

// Fills a directory with a few names, two of them differing only in case, and looks them up
// through two functions. shell_find_names_ignoring_case lists the matching entries, and
// shell_resolve_path_ignoring_case returns one full path with the spelling found on disk. Without
// a match the list is empty, but the path comes back with the name as it was asked for.
TEST(platform_shell_names, NamesResolveAgainstTheRealEntriesIgnoringCase) {
    TempHome home;
    for (const char* name : {"Kreisla.exe", "readme.TXT", "README.txt", "Jörg.txt"})
        write_bytes(home.work / name, "");
    const std::string dir = home.work.string();

    EXPECT_EQ(shell_resolve_path_ignoring_case(dir, "KREISLA.EXE"), dir + "/Kreisla.exe");
    EXPECT_EQ(shell_resolve_path_ignoring_case(dir + "/", "kreisla.exe"), dir + "/Kreisla.exe");
    EXPECT_EQ(shell_resolve_path_ignoring_case(dir, "SETUP.EXE"), dir + "/SETUP.EXE") << "no match: as given";
    // Neither entry equals the request, so no exact match leads; the expected order agrees with
    // byte order, R (0x52) before r (0x72).
    EXPECT_EQ(shell_find_names_ignoring_case(dir, "readme.txt"), (std::vector<std::string>{"README.txt", "readme.TXT"}));
    EXPECT_EQ(shell_find_names_ignoring_case(dir, "readme.TXT"), (std::vector<std::string>{"readme.TXT", "README.txt"}))
        << "an exact match comes first";
    EXPECT_TRUE(shell_find_names_ignoring_case(dir, "JÖRG.txt").empty()) << "only ASCII letters fold";
    EXPECT_TRUE(shell_find_names_ignoring_case(dir, "../work/Kreisla.exe").empty());
    EXPECT_TRUE(shell_find_names_ignoring_case(dir + "/absent", "x").empty());
}
