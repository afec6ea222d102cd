// Launchers that start the installed game in its directory.
#include "setup/shortcuts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell_desktop_entry.h"
#include "tests/setup/setup_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string value_of(const fs::path& file, const char* key) {
    std::string value;
    return desktop_entry_value(read_bytes(file), key, value) ? value : "<absent>";
}

}  // namespace

TEST(setup_shortcuts, LaunchersStartTheInstalledProgramInItsDirectory) {
    for (const bool german : {true, false}) {
        SetupFixture f;
        f.target = f.home.root / "Meine Spiele $HOME \"100%\"" / "Kreisla";
        fs::create_directories(f.target);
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
            ASSERT_TRUE(desktop_exec_parse(value_of(link, "Exec"), args)) << link;
            ASSERT_EQ(args.size(), 4u) << "a path with a % starts through sh";
            EXPECT_EQ(args.back(), program.string()) << "the real name, not KREISLA.EXE";
            EXPECT_EQ(value_of(link, "Name"), name);
            EXPECT_EQ(value_of(link, "StartupWMClass"), name) << "the class of the game's window";
            EXPECT_EQ(value_of(link, "Type"), "Application");
            EXPECT_EQ(value_of(link, "Terminal"), "false");
            EXPECT_NE(value_of(link, "Icon"), "<absent>");
            if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
                const std::string command = "desktop-file-validate '" + link.string() + "' >/dev/null 2>&1";
                EXPECT_EQ(std::system(command.c_str()), 0) << link;
            }
        }
        const std::string path = value_of(links[1], "Path");
        EXPECT_EQ(path.find('\n'), std::string::npos);
        EXPECT_EQ(path, f.target.string()) << "no backslash in this path, so no escape";
        EXPECT_NE(fs::status(links[0]).permissions() & fs::perms::owner_exec, fs::perms::none) << "desktop";
        EXPECT_EQ(fs::status(links[1]).permissions() & fs::perms::owner_exec, fs::perms::none) << "menu";
    }
}

TEST(setup_shortcuts, AFolderThatCannotBeWrittenGetsNoLinkAndStopsNothing) {
    SetupFixture f;
    ASSERT_TRUE(f.install(true, false));
    write_bytes(f.home.data / "applications", "a file where the folder should be");
    create_shortcut(ShellFolder::start_menu);
    create_shortcut(ShellFolder::startup);
    EXPECT_TRUE(fs::is_regular_file(f.home.data / "applications"));
    EXPECT_TRUE(fs::exists(f.home.config / "autostart" / "Kreisla.desktop"));
}
