// Removal: the table's files, keys and links go, nothing else, and the closing note.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/removal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/setup_ids.h"
#include "setup/setup_registry.h"
#include "setup/setup_strings.h"
#include "setup/shortcuts.h"
#include "tests/setup/setup_fixture.h"

namespace fs = std::filesystem;

namespace {

const RegistryRoot user = RegistryRoot::current_user;
const RegistryRoot machine = RegistryRoot::local_machine;

struct Removal : SetupFixture {
    bool answer = true;
    int questions = 0;
    std::vector<std::pair<std::string, std::string>> farewells;

    RemovalView removal_view() {
        return {[this] {
                    ++questions;
                    return answer;
                },
                [this](int text, int caption) { warnings.emplace_back(text, caption); },
                [this](const std::string& text, const std::string& caption) { farewells.emplace_back(text, caption); }};
    }

    // A German installation with its launchers in all three folders, and an English one's
    // launchers beside them, as a language switch between two installations leaves them.
    void install_with_links() {
        write_bytes(home.config / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
        for (const bool german : {false, true}) {
            fs::remove_all(target);
            fs::create_directories(target);
            ASSERT_TRUE(install(german, true));
            for (const ShellFolder folder : {ShellFolder::desktop, ShellFolder::start_menu, ShellFolder::startup})
                create_shortcut(folder);
        }
    }

    std::vector<fs::path> link_folders() const {
        return {home.root / "Schreibtisch", home.data / "applications", home.config / "autostart"};
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST(setup_removal, DeletesTheTablesFilesKeysAndLinksOfBothLanguages) {
    Removal f;
    f.install_with_links();
    for (const auto& folder : f.link_folders()) {
        ASSERT_TRUE(fs::exists(folder / "Kreisla.desktop")) << folder;
        ASSERT_TRUE(fs::exists(folder / "Whirlytiles.desktop")) << folder;
    }
    write_bytes(f.target / "highs.kla", "scores");
    write_bytes(f.target / "HIGHS.EXP", "export");
    write_bytes(f.target / "Kreisla.GID", "index");
    write_bytes(f.target / "Whirlytiles.exe", "old English program");
    write_bytes(f.target / "my notes.txt", "mine");
    write_bytes(f.home.data / "applications" / "other.desktop", "[Desktop Entry]\n");
    RegistryKey key;
    ASSERT_TRUE(registry_create_key(user, "Software\\Brimtide\\Other", key));
    ASSERT_TRUE(registry_open_key(user, settings_key_path, key));
    registry_write_string(key, "DataPath", f.target.string() + "/");

    remove_installation(f.removal_view());

    EXPECT_EQ(f.questions, 1);
    EXPECT_TRUE(f.warnings.empty());
    EXPECT_EQ(f.installed(), (Names{"Setup.exe", "my notes.txt"}));
    for (const auto& folder : f.link_folders()) {
        EXPECT_FALSE(fs::exists(folder / "Kreisla.desktop")) << folder;
        EXPECT_FALSE(fs::exists(folder / "Whirlytiles.desktop")) << folder;
    }
    EXPECT_TRUE(fs::exists(f.home.data / "applications" / "other.desktop"));
    // Three folders, two launchers each: six entries in the trash, each with the note that
    // restores it (the trash numbers equal names).
    std::size_t trashed = 0;
    for (const auto& entry : fs::directory_iterator(f.home.data / "Trash" / "files")) {
        const std::string name = entry.path().filename().string();
        trashed += name.starts_with("Kreisla.desktop") || name.starts_with("Whirlytiles.desktop");
        EXPECT_TRUE(fs::exists(f.home.data / "Trash" / "info" / (name + ".trashinfo"))) << name;
    }
    EXPECT_EQ(trashed, 6u);

    EXPECT_FALSE(game_is_installed());
    EXPECT_FALSE(registry_key_exists(user, settings_key_path));
    EXPECT_TRUE(registry_key_exists(user, "Software\\Brimtide\\Other"));
    EXPECT_TRUE(registry_key_exists(machine, maker_key_path));
    ASSERT_EQ(f.farewells.size(), 1u);
}

// The note names the setup program the removal left in the installation, whichever program
// ran: one elsewhere (a distribution's, or a system package's) is not the user's to delete.
TEST(setup_removal, ClosingNoteNamesTheSetupProgramLeftInTheInstallation) {
    for (const bool german : {true, false}) {
        Removal f;
        ASSERT_TRUE(f.install(german, false));
        setup_state.german = german;
        setup_state.program_file = (f.dist / "Setup.exe").string();
        remove_installation(f.removal_view());
        ASSERT_EQ(f.farewells.size(), 1u);
        EXPECT_EQ(f.farewells[0].first, setup_string(german ? 35 : 36) + "\n" + f.target.string() + "/Setup.exe");
        EXPECT_EQ(f.farewells[0].second, setup_string(german ? 37 : 38));
    }
    Removal f;
    ASSERT_TRUE(f.install(false, false));
    fs::rename(f.target / "Setup.exe", f.target / "SETUP.EXE");
    remove_installation(f.removal_view());
    ASSERT_EQ(f.farewells.size(), 1u);
    EXPECT_EQ(f.farewells[0].first, setup_string(36) + "\n" + f.target.string() + "/SETUP.EXE") << "by its real name";
}

// Beside each file the setup or the game wrote, a file whose name differs only in case is the
// user's: only the written one goes. A variant is taken for the written file only when it is the
// only one; of several variants, none.
TEST(setup_removal, AFileThatDiffersOnlyInCaseIsTheUsers) {
    struct Case {
        const char* what;
        Names added;     // written beside the installation
        Names dropped;   // installed files taken away first
        Names left;      // besides Setup.exe
    };
    const Case cases[] = {
        {"README.TXT beside Readme.txt", {"README.TXT"}, {}, {"README.TXT"}},
        {"two variants beside the game's file", {"highs.kla", "HIGHS.KLA", "Highs.kla"}, {}, {"HIGHS.KLA", "Highs.kla"}},
        {"the only variant", {"README.TXT"}, {"Readme.txt"}, {}},
        {"two variants and none as written", {"README.TXT", "readme.TXT"}, {"Readme.txt"}, {"README.TXT", "readme.TXT"}},
        {"program in another case beside it", {"KREISLA.EXE"}, {}, {"KREISLA.EXE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Removal f;
        ASSERT_TRUE(f.install(true, true));
        for (const auto& name : c.dropped)
            fs::remove(f.target / name);
        for (const auto& name : c.added)
            write_bytes(f.target / name, "the user's " + name);
        remove_installation(f.removal_view());
        Names left = c.left;
        left.push_back("Setup.exe");
        std::sort(left.begin(), left.end());
        EXPECT_EQ(f.installed(), left);
        for (const auto& name : c.left)
            EXPECT_EQ(read_bytes(f.target / name), "the user's " + name);
        EXPECT_FALSE(fs::exists(f.home.data / "Trash" / "files" / "README.TXT")) << "kept, not trashed";
    }
}

// A copy of the game that the setup did not install (a system package's) stores the home as its
// data directory: a removal there deletes none of the home's files.
TEST(setup_removal, DeletesNothingWhereTheSetupDidNotInstallTheProgram) {
    Removal f;
    ASSERT_TRUE(f.install(true, true));
    RegistryKey key;
    ASSERT_TRUE(registry_open_key(user, settings_key_path, key));
    registry_write_string(key, "DataPath", f.home.root.string());
    for (const char* name : {"README.txt", "highs.kla", "highs.exp", "Kreisla.hlp"})
        write_bytes(f.home.root / name, "the home's");
    remove_installation(f.removal_view());
    for (const char* name : {"README.txt", "highs.kla", "highs.exp", "Kreisla.hlp"})
        EXPECT_EQ(read_bytes(f.home.root / name), "the home's") << name;
    ASSERT_EQ(f.farewells.size(), 1u);
    EXPECT_EQ(f.farewells[0].first, setup_string(35) + "\n" + f.home.root.string() + "/Setup.exe");
}

TEST(setup_removal, ChangesNothingWithoutAYesOrAnInstallationToFind) {
    struct Case {
        const char* what;
        bool answer;
        bool drop_settings_key;
        const char* data_path;  // nullptr: keep the installed one
        std::vector<std::pair<int, int>> warnings;
    };
    const Case cases[] = {
        {"answer No", false, false, nullptr, {}},
        {"settings key missing", true, true, nullptr, {}},
        {"DataPath empty", true, false, "", {{IDS_PATH_UNKNOWN, IDS_ATTENTION}}},
        {"DataPath relative", true, false, "Kreisla", {{IDS_PATH_UNKNOWN, IDS_ATTENTION}}},
    };
    for (const Case& c : cases) {
        Removal f;
        ASSERT_TRUE(f.install(true, true));
        f.answer = c.answer;
        RegistryKey key;
        ASSERT_TRUE(registry_open_key(user, settings_key_path, key));
        if (c.drop_settings_key)
            registry_delete_key(user, settings_key_path);
        if (c.data_path)
            registry_write_string(key, "DataPath", c.data_path);
        const Names before = f.installed();

        remove_installation(f.removal_view());
        EXPECT_EQ(f.warnings, c.warnings) << c.what;
        EXPECT_TRUE(f.farewells.empty()) << c.what;
        EXPECT_EQ(f.installed(), before) << c.what;
        EXPECT_TRUE(game_is_installed()) << c.what;
    }
}

TEST(setup_removal, NeverEmptiesADirectoryThatBearsAFilesName) {
    Removal f;
    ASSERT_TRUE(f.install(true, false));
    fs::create_directories(f.target / "README.TXT" / "sub");
    write_bytes(f.target / "README.TXT" / "keep", "mine");
    fs::create_directories(f.home.data / "applications" / "kreisla.desktop");
    remove_installation(f.removal_view());
    EXPECT_EQ(read_bytes(f.target / "README.TXT" / "keep"), "mine");
    EXPECT_FALSE(fs::exists(f.target / "Readme.txt"));
    EXPECT_TRUE(fs::is_directory(f.home.data / "applications" / "kreisla.desktop"));
}
