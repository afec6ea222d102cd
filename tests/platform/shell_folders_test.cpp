// The special folders from the XDG homes and user-dirs.dirs.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell/shell_folders.h"
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_home.h"

// Checks which path shell_folder_path gives for the desktop, start menu and autostart folders
// below a temporary home. The last two hang on the XDG data and config homes, while the desktop is
// read from user-dirs.dirs in the config home and falls back to Desktop in the home directory.
// Tests change the environment or that file between calls and expect the next call to follow, so
// an answer must not be cached.
TEST(platform_shell_folders, FoldersFollowTheXdgHomes) {
    TempHome home;
    EXPECT_EQ(shell_folder_path(ShellFolder::desktop), home.root.string() + "/Desktop");
    EXPECT_EQ(shell_folder_path(ShellFolder::start_menu), home.data.string() + "/applications");
    EXPECT_EQ(shell_folder_path(ShellFolder::startup), home.config.string() + "/autostart");

    // The XDG rules accept only absolute paths, so an empty and a relative value both lead to the
    // defaults below the home directory.
    for (const char* unusable : {"", "relative"}) {
        setenv("XDG_DATA_HOME", unusable, 1);
        setenv("XDG_CONFIG_HOME", unusable, 1);
        EXPECT_EQ(shell_folder_path(ShellFolder::start_menu), home.root.string() + "/.local/share/applications");
        EXPECT_EQ(shell_folder_path(ShellFolder::startup), home.root.string() + "/.config/autostart");
    }
}

TEST(platform_shell_folders, DesktopComesFromUserDirs) {
    using namespace std::string_literals;
    TempHome home;
    const std::string h = home.root.string();
    // The last usable assignment wins, and an unusable one is passed over without undoing an
    // earlier one: $HOME/a followed by a /b with a zero byte still gives $HOME/a. $HOME counts
    // only as a whole name, so $HOMEX is refused, and a trailing slash is dropped. The s suffix
    // keeps the text after a zero byte, where a plain literal would end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", h + "/Schreibtisch"},
        {"# comment\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n  XDG_DESKTOP_DIR=\"/srv/desk/\"\n", "/srv/desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/Mein \\\"Tisch\\\"\"\n", h + "/Mein \"Tisch\""},
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", h},
        {"XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/b\"\n", h + "/b"},
        {"XDG_DESKTOP_DIR=\"relative\"\n", h + "/Desktop"},
        {"XDG_DESKTOP_DIR=$HOME/unquoted\n", h + "/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOMEX/a\"\n", h + "/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOME/a\" junk\n", h + "/Desktop"},
        // A zero byte cannot stand in a path: the launchers would land in a folder cut short.
        {"XDG_DESKTOP_DIR=\"$HOME/Schreib\0tisch\"\n"s, h + "/Desktop"},
        {"XDG_DESKTOP_DIR=\"/srv/a\\\0b\"\n"s, h + "/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"/b\0\"\n"s, h + "/a"},
        {"", h + "/Desktop"},
    };
    for (const auto& [file, expected] : cases) {
        write_bytes(home.config / "user-dirs.dirs", file);
        EXPECT_EQ(shell_folder_path(ShellFolder::desktop), expected) << file;
    }
}

TEST(platform_shell_folders, AFifoInPlaceOfUserDirsIsNotRead) {
    TempHome home;
    const std::string fifo = (home.config / "user-dirs.dirs").string();
    // Without the fifo, the missing file alone would lead to the same fallback and the test would
    // show nothing, hence the assertion.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Reading it would wait for a writer that never comes.
    EXPECT_EQ(shell_folder_path(ShellFolder::desktop), (home.root / "Desktop").string());
}
