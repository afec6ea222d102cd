// Odd installation paths, typed into the path dialog: what the setup makes of each, and where the
// files, the registry's DataPath and the launcher end up.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/install_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell/shell_desktop_entry.h"
#include "setup/setup_registry.h"
#include "setup/shortcuts.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/desktop_entry_reader.h"

namespace fs = std::filesystem;

namespace {

// installed; not_made: the path dialog's Yes cannot make the directory, and it refuses the path
// with nothing registered; refused: the path dialog refuses the text itself.
enum class Outcome { installed, not_made, refused };

std::string launcher_value(const char* key) {
    std::string value;
    const std::string text = read_bytes(fs::path(std::getenv("XDG_DATA_HOME")) / "applications" / "Kreisla.desktop");
    return desktop_entry_value(text, key, value) ? value : "<absent>";
}

std::string umlauts(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "\xC3\xA4";
    return s;
}

}  // namespace

TEST(setup_bad_input, TypedInstallationPaths) {
    struct Case {
        const char* what;
        std::string typed;     // "@" stands for the home directory
        std::string expected;  // the directory, in the same notation
        Outcome outcome;
    };
    const Case cases[] = {
        {"blanks only", "   ", "@/   ", Outcome::installed},
        {"backslashes", "C:\\Spiele\\Kreisla\\", "@/C:\\Spiele\\Kreisla\\", Outcome::installed},
        {"quotes, $, %, a backtick", "@/a \"b\" $HOME %u `id` 'c'", "@/a \"b\" $HOME %u `id` 'c'", Outcome::installed},
        {"a leading dash", "-rf", "@/-rf", Outcome::installed},
        // A leading blank makes the path relative to the home; its parents are made with it.
        {"a leading blank", " @/Spiele", "@/ @/Spiele", Outcome::installed},
        {"a name longer than the file system allows", "@/" + umlauts(130), "@/" + umlauts(130), Outcome::not_made},
        {"a path through a file", "@/notes.txt/Kreisla", "@/notes.txt/Kreisla", Outcome::not_made},
        // The game names its files by Unicode text: bytes that are not UTF-8 could be read but
        // never written there, and no launcher could name the program.
        {"bytes that are not UTF-8", "@/Spiele\xFF\xFE", "", Outcome::refused},
        {"an overlong slash", "@/a\xC0\xAF" "b", "", Outcome::refused},
        {"a newline", "@/Spiele\nKreisla", "", Outcome::refused},
        {"longer than the game's paths allow", "@/" + std::string(240, 'a'), "", Outcome::refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        write_bytes(f.home.root / "notes.txt", "a file");
        auto expand = [&](std::string s) {
            for (auto at = s.find('@'); at != std::string::npos; at = s.find('@', at + f.home.root.string().size()))
                s.replace(at, 1, f.home.root.string());
            return s;
        };
        std::string dir = "untouched";
        const bool accepted = typed_install_path(expand(c.typed), dir);
        ASSERT_EQ(accepted, c.outcome != Outcome::refused);
        if (!accepted) {
            EXPECT_EQ(dir, "untouched");
            continue;
        }
        EXPECT_EQ(dir, expand(c.expected));

        // The path dialog's Yes: the directory is made with its parents, or the path refused.
        const bool made = create_install_directory(dir);
        EXPECT_EQ(made, c.outcome == Outcome::installed);
        if (!made) {
            std::error_code ec;
            EXPECT_FALSE(fs::exists(dir, ec));
            EXPECT_EQ(read_bytes(f.home.root / "notes.txt"), "a file");
            continue;
        }
        f.target = dir;
        ASSERT_TRUE(f.install(true, false));
        EXPECT_EQ(registry_value(RegistryRoot::current_user, settings_key_path, "DataPath"), dir);
        EXPECT_EQ(f.installed(), (std::vector<std::string>{"Kreisla.exe", "Kreisla.hlp", "Readme.txt", "Setup.exe"}));
        create_shortcut(ShellFolder::start_menu);
        std::vector<std::string> args;
        ASSERT_TRUE(desktop_exec_parse(launcher_value("Exec"), args));
        EXPECT_EQ(args.back(), dir + "/Kreisla.exe") << "the launcher starts exactly that program";
        EXPECT_TRUE(args.size() == 1 || (args.size() == 4 && args[0] == "sh")) << "by itself, or through sh for a %";
        std::string path;
        ASSERT_TRUE(desktop_unescape_string(launcher_value("Path"), path));
        EXPECT_EQ(path, dir);
    }
}
