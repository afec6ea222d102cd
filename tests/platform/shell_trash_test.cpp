// Moving to the trash, also before the data home exists.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell/shell_trash.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

// Trashes a file while the data home is missing, so the move has to create the trash directories
// itself. The content must then lie under files with a matching .trashinfo under info, and the
// source must be gone. A second move of the same path has to report failure.
TEST(platform_shell_trash, FileGoesToTheTrashEvenBeforeTheDataHomeExists) {
    TempHome home;
    fs::remove_all(home.data);
    fs::create_directory(home.work / "Desktop");
    const fs::path file = home.work / "Desktop" / "Kreisla.desktop";
    write_bytes(file, "[Desktop Entry]\n");

    ASSERT_TRUE(shell_move_to_trash(file.string()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(read_bytes(home.data / "Trash" / "files" / "Kreisla.desktop"), "[Desktop Entry]\n");
    EXPECT_TRUE(fs::exists(home.data / "Trash" / "info" / "Kreisla.desktop.trashinfo"));
    EXPECT_FALSE(fs::exists(home.work / "files")) << "nothing dropped into the working directory";
    EXPECT_FALSE(shell_move_to_trash(file.string())) << "already gone";
}
