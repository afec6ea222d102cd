// Where the packaged copy keeps its files: its own data directory in the player's data home (or
// none at all, never its start folder), a settings store of its own that a setup's removal never
// touches, and the settings of a setup's copy taken over at its first start.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/data_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/registry/registry.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "records/settings_store.h"
#include "tests/support/fault_injection.h"
#include "tests/support/highscore_table.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

const char* const settings_key = "Software\\Brimtide\\Kreisla97";

unsigned mode_of(const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

std::string stored(const char* name) {
    RegistryKey key;
    std::string value;
    if (!registry_open_key(RegistryRoot::current_user, settings_key, key) || !registry_read_string(key, name, value))
        return "<absent>";
    return value;
}

bool marker_stored() {
    RegistryKey key;
    return registry_open_key(RegistryRoot::local_machine, settings_key, key);
}

// A start of the given copy with a fresh record, as the program has it.
void start_as(GameCopy copy) {
    settle_game_copy(copy);
    settings = Settings{};
    read_settings();
}

// Every test ends as a setup's copy again, the store in its usual folder.
struct PackagedHome : TempHome {
    ~PackagedHome() { settle_game_copy(GameCopy::own_folder); }
};

}  // namespace

TEST(records_data_home, PackagedDataDirectoryIsMadeForThePlayerAlone) {
    TempHome home;
    // A data home that is not there yet: every missing level is made 0700.
    const fs::path data_home = home.root / "fresh/.local/share";
    EXPECT_EQ(packaged_data_directory(data_home.string()), (data_home / "kreisla").string());
    for (const fs::path& level : {home.root / "fresh", home.root / "fresh/.local", data_home, data_home / "kreisla"})
        EXPECT_EQ(mode_of(level), 0700u) << level;

    // Levels that are there keep the modes the player gave them, and a second start finds it.
    fs::create_directories(home.data / "kreisla");
    fs::permissions(home.data / "kreisla", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(packaged_data_directory(home.data.string()), (home.data / "kreisla").string());
    EXPECT_EQ(mode_of(home.data / "kreisla"), 0750u);
}

TEST(records_data_home, NoDataDirectoryButThePlayersOwn) {
    TempHome home;
    write_bytes(home.root / "a-file", "");
    fs::create_directories(home.root / "theirs");
    fs::create_directories(home.root / "shared");
    fs::create_symlink(home.root / "theirs", home.root / "shared/kreisla");
    fs::create_directories(home.root / "other-users/kreisla");
    const bool can_give_away = running_as_root() && ::chown((home.root / "other-users/kreisla").c_str(), 65534, 65534) == 0;
    struct Case {
        const char* what;
        fs::path data_home;
    };
    for (const Case& c : {Case{"a file as the data home", home.root / "a-file"},
                          Case{"a file below the data home", home.root / "a-file/share"},
                          Case{"a link in the data home, planted by another user", home.root / "shared"},
                          Case{"another user's folder", home.root / "other-users"}}) {
        if (std::string(c.what) == "another user's folder" && !can_give_away)
            continue;  // only root can make a folder of another user
        EXPECT_EQ(packaged_data_directory(c.data_home.string()), "") << c.what;
    }
    EXPECT_EQ(packaged_data_directory("relative/share"), "");
    EXPECT_EQ(packaged_data_directory(""), "");
    EXPECT_TRUE(fs::is_empty(home.root / "theirs")) << "nothing made in the linked folder";
}

TEST(records_data_home, PackagedFirstStartStoresNoDataPathAndNoMarker) {
    PackagedHome home;
    start_as(GameCopy::packaged);
    EXPECT_EQ(settings.data_path, (home.data / "kreisla").string());
    EXPECT_EQ(data_file_path("highs.kla"), (home.data / "kreisla/highs.kla").string());
    EXPECT_EQ(registry_file_path(RegistryRoot::current_user), (home.config / "kreisla/current_user.txt").string());
    EXPECT_EQ(stored("Language"), "Deutsch") << "the other values are written as for any first start";
    EXPECT_EQ(stored("DataPath"), "<absent>");
    EXPECT_FALSE(marker_stored());
    settle_game_copy(GameCopy::own_folder);
    EXPECT_FALSE(fs::exists(registry_file_path(RegistryRoot::current_user))) << "the setup's store is untouched";
    EXPECT_FALSE(marker_stored());
}

// Wherever its data home points, the packaged copy neither stores a data path nor the marker nor
// writes into its start folder: the results stay in memory and a save fails as on an
// unwritable file.
TEST(records_data_home, PackagedCopyWithoutADataDirectoryKeepsResultsInMemory) {
    PackagedHome home;
    write_bytes(home.root / "a-file", "");
    ::setenv("XDG_DATA_HOME", (home.root / "a-file").c_str(), 1);
    start_as(GameCopy::packaged);
    load_highscores();
    EXPECT_EQ(settings.data_path, "");
    EXPECT_EQ(data_file_path("highs.kla"), "");
    EXPECT_EQ(highscore_file_path(), "");
    ASSERT_TRUE(insert_result("Ohne Ordner", 5000, 3));
    EXPECT_EQ(save_highscores_now(), HighscoreSave::failed);
    EXPECT_EQ(highscore_entry(0).score, 5000) << "the result stays in the table";
    EXPECT_TRUE(fs::is_empty(home.work)) << "nothing in the start folder";
    EXPECT_EQ(stored("DataPath"), "<absent>");
    EXPECT_FALSE(marker_stored());
}

// A setup's removal deletes the setup's key; the packaged copy's settings are in a store of its
// own. Its first start takes the setup copy's language, difficulty and window place over, never
// its folder, and later starts keep to their own.
TEST(records_data_home, PackagedCopyKeepsItsOwnSettingsAndTakesOverASetupCopys) {
    PackagedHome home;
    start_as(GameCopy::own_folder);
    settings.german = 0;
    save_language();
    settings.speed = 3;
    save_options();
    settings.window_rect = WindowRect{50, 60, 440, 526};
    save_window_rect();

    start_as(GameCopy::packaged);
    EXPECT_EQ(settings.german, 0);
    EXPECT_EQ(settings.speed, 3);
    EXPECT_EQ(settings.window_rect.left, 50);
    EXPECT_EQ(settings.data_path, (home.data / "kreisla").string());
    EXPECT_EQ(stored("Options"), "00003,00003,00021,00001,00005") << "written into its own store";
    EXPECT_EQ(stored("DataPath"), "<absent>");
    settings.dimensions = 31;
    save_options();

    // The setup removes its copy: the whole key goes, in the setup's store only.
    settle_game_copy(GameCopy::own_folder);
    ASSERT_TRUE(registry_delete_key(RegistryRoot::current_user, settings_key));
    start_as(GameCopy::packaged);
    EXPECT_EQ(settings.german, 0);
    EXPECT_EQ(settings.dimensions, 31);
    EXPECT_EQ(settings.window_rect.left, 50);
    settle_game_copy(GameCopy::own_folder);
    EXPECT_EQ(stored("Language"), "<absent>") << "the packaged copy never writes the setup's key";
}
