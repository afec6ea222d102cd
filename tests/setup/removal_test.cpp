// Removal: the table's files, keys and links go, nothing else, and the closing note.
#include "setup/removal.h"

#include <gtest/gtest.h>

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

TEST(setup_removal, ClosingNoteNamesTheRunningSetupProgramByItsRealName) {
    for (const bool german : {true, false}) {
        Removal f;
        ASSERT_TRUE(f.install(german, false));
        setup_state.german = german;
        remove_installation(f.removal_view());
        ASSERT_EQ(f.farewells.size(), 1u);
        EXPECT_EQ(f.farewells[0].first, setup_string(german ? 35 : 36) + "\n" + f.dist.string() + "/Setup.exe");
        EXPECT_EQ(f.farewells[0].second, setup_string(german ? 37 : 38));
    }
    Removal f;
    ASSERT_TRUE(f.install(false, false));
    fs::remove(f.dist / "Setup.exe");
    remove_installation(f.removal_view());
    ASSERT_EQ(f.farewells.size(), 1u);
    EXPECT_EQ(f.farewells[0].first, setup_string(36) + "\n" + f.dist.string() + "/SETUP.EXE") << "no such file: as named";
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
