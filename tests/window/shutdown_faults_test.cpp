// The real main window's shut-down when its data directory has become read-only.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLockFile>
#include <QMessageBox>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file_lock.h"
#include "platform/registry/registry.h"
#include "resources/ids.h"
#include "window/commands.h"
#include "tests/support/fault_injection.h"
#include "tests/window/window_fixture.h"

namespace fs = std::filesystem;

namespace {

// Builds ten rows of 55 bytes each: a name padded to 30 characters, a score of 20 digits, a
// 3-digit number and CR LF. Scores fall by ten from 900 in row 0 to 810 in row 9, so the table is
// already in descending order.
std::string old_file() {
    std::string bytes;
    for (int i = 0; i < 10; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%-30s%020d%03d\r\n", ("Old " + std::to_string(i)).c_str(), 900 - 10 * i, 2);
        bytes += line;
    }
    return bytes;
}

// The game started on a data directory of its own that holds a highscore file.
class ShutdownFaultsTest : public WindowTest {
  protected:
    // The directory, the file and the DataPath value must exist before WindowTest::SetUp starts
    // the game, because the tests expect the game to have picked them up by then.
    void SetUp() override {
        fs::create_directories(data);
        write_bytes(data / "highs.kla", old_file());
        RegistryKey key;
        ASSERT_TRUE(registry_create_key(RegistryRoot::current_user, "Software\\Brimtide\\Kreisla97", key));
        ASSERT_TRUE(registry_write_string(key, "DataPath", data.string()));
        WindowTest::SetUp();
    }
    fs::path data = home.root / "data";
};

}  // namespace

using window_shutdown_faults = ShutdownFaultsTest;

TEST_F(window_shutdown_faults, ReadOnlyDataDirectoryAtExitWarnsAndKeepsTheOldFile) {
    // Preconditions: the game runs on this directory and has loaded row 0 of old_file, with its
    // score of 900. Without them an untouched file at the end would prove nothing.
    ASSERT_EQ(settings.data_path, data.string());
    ASSERT_EQ(highscores.scores[0], 900);
    // 5000 beats the loaded 900, so the table in memory now differs from the file on disk.
    insert_result("New result", 5000, 4);  // what the shut-down would write
    main_window.window->move(40, 50);
    QApplication::processEvents();

    ReadOnlyDirectory read_only(data);
    if (!read_only.active())
        GTEST_SKIP() << "the data directory could not be made read-only";
    std::vector<std::string> shown;
    // Set up before close(), since the warning is modal and has to be answered while close() is
    // still running.
    check_modal("the write-failed warning", [&](QWidget* modal) {
        shown.push_back(modal->windowTitle().toStdString());
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown.push_back(box->text().toStdString());
    });
    close();

    EXPECT_TRUE(main_window.destroyed) << "the shut-down goes on";
    EXPECT_EQ(shown, (std::vector<std::string>{"Ein Fehler trat auf !",
                                               "Datei-Fehler: Die Highscores konnten nicht geschrieben werden !"}));
    EXPECT_EQ(read_bytes(data / "highs.kla"), old_file());
    // The failed write leaves no temporary or lock file beside the old one.
    EXPECT_EQ(directory_names(data), std::vector<std::string>{"highs.kla"});
    RegistryKey key;
    std::string last_pos;
    ASSERT_TRUE(registry_open_key(RegistryRoot::current_user, "Software\\Brimtide\\Kreisla97", key));
    ASSERT_TRUE(registry_read_string(key, "LastPos", last_pos));
    // The first 12 characters are x and y, each five digits and a comma, so move(40, 50) gives
    // "00040,00050,".
    EXPECT_EQ(last_pos.substr(0, 12), "00040,00050,") << "the rectangle is saved all the same";
}

// Another copy keeps the settings store locked from F7 until past the shut-down's last write: the
// new language is never written, and the player is told so, once, at the end.
TEST_F(window_shutdown_faults, ALanguageALockKeptOutToTheEndIsWarnedOf) {
    QLockFile held(QString::fromStdString(registry_file_path(RegistryRoot::current_user) + ".lock"));
    ASSERT_TRUE(held.tryLock(0));
    dispatch_command(IDM_LANGUAGE);
    // The language switches in memory although the store is locked, which is why the warning below
    // is expected in English.
    ASSERT_EQ(settings.german, 0);
    std::vector<std::string> shown;
    check_modal("the settings warning", [&](QWidget* modal) {
        shown.push_back(modal->windowTitle().toStdString());
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown.push_back(box->text().toStdString());
    });
    {
        // Scoped to the shut-down alone, so the shortened lock waits end before the store is read
        // back.
        const ShortLockWaits shut_down_time_up(100);
        close();
    }
    EXPECT_TRUE(main_window.destroyed);
    EXPECT_EQ(shown, (std::vector<std::string>{"An error occured !", "File error: Settings could not be saved !"}));
    // Released first, so that the test's own lock cannot get in the way of the reads below.
    held.unlock();
    RegistryKey key;
    std::string language;
    ASSERT_TRUE(registry_open_key(RegistryRoot::current_user, "Software\\Brimtide\\Kreisla97", key));
    ASSERT_TRUE(registry_read_string(key, "Language", language));
    // The store still holds the language from before the switch, while settings.german was already
    // 0.
    EXPECT_EQ(language, "Deutsch");
}
