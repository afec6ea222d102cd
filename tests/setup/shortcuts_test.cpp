// Launchers that start the installed game in its directory, with its icon.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/shortcuts.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell/shell_desktop_entry.h"
#include "setup/removal.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/desktop_entry_reader.h"

namespace fs = std::filesystem;

namespace {

// Gives the value as it stands in the file, with escapes kept. A key with an empty value gives an
// empty string, which differs from the marker for a missing key.
std::string value_of(const fs::path& file, const char* key) {
    std::string value;
    return desktop_entry_value(read_bytes(file), key, value) ? value : "<absent>";
}

}  // namespace

// Runs once per language, because the program's name and the launchers' file names depend on it.
// The files are read back through the desktop entry reader instead of being compared as whole
// texts.
TEST(setup_shortcuts, LaunchersStartTheInstalledProgramInItsDirectory) {
    for (const bool german : {true, false}) {
        SetupFixture f;
        // Blanks, a dollar sign, quotes and a percent sign each need care in an Exec value. The
        // path is set before install(), which copies it into setup_state, and the directory is
        // created here because the fixture made only its default one.
        f.target = f.home.root / "Meine Spiele $HOME \"100%\"" / "Kreisla";
        fs::create_directories(f.target);
        // Moves the desktop to a folder with a non-ASCII name; it has to be in place before the
        // shortcuts are created, and links[0] expects it.
        write_bytes(f.home.config / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n");
        ASSERT_TRUE(f.install(german, false));
        for (const ShellFolder folder : {ShellFolder::desktop, ShellFolder::start_menu, ShellFolder::startup})
            create_shortcut(folder);

        const char* name = german ? "Kreisla" : "Whirlytiles";
        const fs::path program = f.target / (std::string(name) + ".exe");
        const std::vector<fs::path> links = {f.home.root / "Arbeitsfläche" / (std::string(name) + ".desktop"),
                                             f.home.data / "applications" / (std::string(name) + ".desktop"),
                                             f.home.config / "autostart" / (std::string(name) + ".desktop")};
        for (const auto& link : links) {
            ASSERT_TRUE(fs::exists(link)) << link;
            std::vector<std::string> args;
            // The parser undoes the string escapes, then the quoting, then turns %% into %. A
            // directory written with 100%% therefore comes back with 100%, and the last argument
            // can be compared with the plain path.
            ASSERT_TRUE(desktop_exec_parse(value_of(link, "Exec"), args)) << link;
            ASSERT_EQ(args.size(), 4u) << "a path with a % starts through sh";
            EXPECT_EQ(args.back(), program.string()) << "the real name, not KREISLA.EXE";
            EXPECT_EQ(value_of(link, "Name"), name);
            EXPECT_EQ(value_of(link, "StartupWMClass"), name) << "the class of the game's window";
            EXPECT_EQ(value_of(link, "Type"), "Application");
            EXPECT_EQ(value_of(link, "Terminal"), "false");
            EXPECT_NE(value_of(link, "Icon"), "<absent>");
            // The validator is optional: where the shell does not find it, this check is left out
            // and the others still count.
            if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
                const std::string command = "desktop-file-validate '" + link.string() + "' >/dev/null 2>&1";
                EXPECT_EQ(std::system(command.c_str()), 0) << link;
            }
        }
        // Read raw, without unescaping, so the comparison with the target also shows that quotes,
        // dollar and percent signs stand in Path unchanged.
        const std::string path = value_of(links[1], "Path");
        EXPECT_EQ(path.find('\n'), std::string::npos);
        EXPECT_EQ(path, f.target.string()) << "no backslash in this path, so no escape";
        // The desktop launcher must carry the owner's execute bit and the menu launcher must not.
        EXPECT_NE(fs::status(links[0]).permissions() & fs::perms::owner_exec, fs::perms::none) << "desktop";
        EXPECT_EQ(fs::status(links[1]).permissions() & fs::perms::owner_exec, fs::perms::none) << "menu";
    }
}

TEST(setup_shortcuts, AFolderThatCannotBeWrittenGetsNoLinkAndStopsNothing) {
    SetupFixture f;
    ASSERT_TRUE(f.install(true, false));
    // A plain file in the folder's place blocks it for root too, whom permission bits would not
    // stop.
    write_bytes(f.home.data / "applications", "a file where the folder should be");
    create_shortcut(ShellFolder::start_menu);
    // Called after the one that fails, so its launcher shows that the failure does not carry over.
    create_shortcut(ShellFolder::startup);
    EXPECT_TRUE(fs::is_regular_file(f.home.data / "applications"));
    EXPECT_TRUE(fs::exists(f.home.config / "autostart" / "Kreisla.desktop"));
}

// The launchers show the game's own icon: each picture of the distribution goes into the user's
// icon theme at its size, and the removal takes it away with the launchers. A distribution
// without the icon keeps the theme's generic one.
TEST(setup_shortcuts, LaunchersShowTheGamesIconInstalledAtEachSize) {
    SetupFixture f;
    // The size is separate from the name so that a picture can contradict its name. A failed
    // ASSERT leaves only this lambda, not the test.
    const auto picture = [&](const char* name, int size) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QString::fromStdString((f.dist / name).string()), "PNG"));
    };
    // The pictures must be in the distribution before install() runs.
    picture("icon16.png", 16);
    picture("icon32.png", 32);
    picture("icon48.png", 32);  // not the size it says: left out
    picture("icon.png", 64);
    ASSERT_TRUE(f.install(true, false));
    create_shortcut(ShellFolder::start_menu);
    create_shortcut(ShellFolder::desktop);
    const fs::path theme = f.home.data / "icons" / "hicolor";
    EXPECT_EQ(value_of(f.home.data / "applications" / "Kreisla.desktop", "Icon"), "brimtide-kreisla97");
    EXPECT_EQ(value_of(f.home.root / "Desktop" / "Kreisla.desktop", "Icon"), "brimtide-kreisla97");
    // stoi stops at the x, so "16x16" gives 16. A missing or unreadable picture loads as a null
    // image of width 0 and fails the same comparison.
    for (const char* size : {"16x16", "32x32"})
        EXPECT_EQ(QImage(QString::fromStdString((theme / size / "apps" / "brimtide-kreisla97.png").string())).width(),
                  std::stoi(size))
            << size;
    // icon48.png holds 32 pixels and icon.png has no size in its name; neither may leave a
    // directory for its size in the theme.
    EXPECT_FALSE(fs::exists(theme / "48x48"));
    EXPECT_FALSE(fs::exists(theme / "64x64"));
    // Shares a directory with the game's icon, so a removal that deleted the whole directory would
    // be noticed.
    write_bytes(theme / "32x32" / "apps" / "other.png", "another program's");

    remove_installation({[] { return true; }, [](int, int) {}, [](const std::string&, const std::string&) {}});
    EXPECT_FALSE(fs::exists(theme / "16x16" / "apps" / "brimtide-kreisla97.png"));
    EXPECT_FALSE(fs::exists(theme / "32x32" / "apps" / "brimtide-kreisla97.png"));
    EXPECT_EQ(read_bytes(theme / "32x32" / "apps" / "other.png"), "another program's");

    // A second home whose distribution has no pictures; its constructor also resets the
    // setup_state left by the first part.
    SetupFixture g;
    ASSERT_TRUE(g.install(false, false));
    create_shortcut(ShellFolder::start_menu);
    EXPECT_EQ(value_of(g.home.data / "applications" / "Whirlytiles.desktop", "Icon"), "applications-games");
}
