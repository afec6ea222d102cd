// Faults from outside while the game's files are written or read: a full disk, a settings store
// damaged between two starts.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include "platform/registry/registry.h"
#include "records/export_file.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/fault_injection.h"
#include "tests/support/registry_listing.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

const char* const settings_key = "Software\\Brimtide\\Kreisla97";

// A missing key and a missing value both give "<absent>", so a failed comparison shows the
// difference from a value stored as an empty string.
std::string stored(const char* name) {
    RegistryKey key;
    std::string value;
    if (!registry_open_key(RegistryRoot::current_user, settings_key, key) || !registry_read_string(key, name, value))
        return "<absent>";
    return value;
}

// Stands for a new start of the game: memory is wiped first, so whatever the settings hold
// afterwards was read from the store or is a default.
void start() {
    settings = Settings{};
    read_settings();
}

fs::path store_file() { return registry_file_path(RegistryRoot::current_user); }

// Each test runs once per method of filling the disk; the method is the parameter.
class DiskFullTest : public testing::TestWithParam<DiskFullMethod> {};

std::string method_of(const testing::TestParamInfo<DiskFullMethod>& info) { return method_name(info.param); }

}  // namespace

// The highscore file and the export file are replaced whole or not at all.
TEST_P(DiskFullTest, TheOldHighscoreAndExportFilesStayWhole) {
    // One file that is replaced as a whole. warns tells whether a failed write must show a message
    // box or only return false.
    struct Case {
        const char* what;
        const char* file;
        std::function<bool(int score)> write;
        bool warns;
    };
    const Case cases[] = {
        {"highscore file", "highs.kla",
         [](int score) {
             // The result is inserted on every call, also when the save after it fails. The retry
             // below therefore inserts 5000 a second time, which does not matter because only the
             // file's change is checked.
             insert_result("Anna", score, 3);
             return save_highscores();
         },
         true},
        {"export file", "highs.exp", [](int score) { return write_export_file("Anna", score, 3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        BoxCatcher boxes;
        // The directory that can run full is kept apart from the rest of the temporary home, and
        // data_path is pointed at it below.
        DiskFull full(GetParam(), home.root / "data");
        // The skip returns from the whole test, so the remaining cases of this method are not run
        // either.
        if (!full.ready())
            GTEST_SKIP() << "a tmpfs needs root";
        settings = Settings{};
        settings.data_path = full.dir.string();
        settings.german = 1;
        load_highscores();
        // A first write with room gives the old file that the failed write must leave alone.
        ASSERT_TRUE(c.write(3000));
        const std::string old = read_bytes(full.dir / c.file);
        ASSERT_FALSE(old.empty());

        // Messages are counted from here, so that only the failed write can account for them.
        shown_messages.clear();
        ASSERT_TRUE(full.arm(0));
        EXPECT_FALSE(c.write(5000)) << "a full disk is no success";
        full.disarm();

        EXPECT_EQ(read_bytes(full.dir / c.file), old);
        // The listing must match exactly, so any additional file the failed write leaves in the
        // directory fails the test.
        EXPECT_EQ(directory_names(full.dir), std::vector<std::string>{c.file}) << "no temporary file is left behind";
        // An ASSERT, because the text check below reads element 0.
        ASSERT_EQ(shown_messages.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(shown_messages[0].text, "Datei-Fehler: Die Highscores konnten nicht geschrieben werden !");
        }

        EXPECT_TRUE(c.write(5000)) << "with room again the same write succeeds";
        EXPECT_NE(read_bytes(full.dir / c.file), old);
    }
}

// Every write of the settings store replaces its file whole: with no room, the values stay as they
// were on disk and the next start reads them.
TEST_P(DiskFullTest, TheSettingsStoreStaysWhole) {
    // change is the write that meets the full disk. It returns nothing, so its failure shows only
    // in the file and at the next start.
    struct Case {
        const char* what;
        std::function<void()> change;
        // Runs while there is still room, to prepare the store. Cases without a preparation use
        // the empty default.
        std::function<void()> before = [] {};
    };
    const Case cases[] = {
        {"options",
         [] {
             settings.speed = 3, settings.types = 18, settings.dimensions = 41;
             save_options();
         }},
        {"language",
         [] {
             settings.german = 0;
             save_language();
         }},
        {"window rectangle",
         [] {
             settings.window_rect = WindowRect{-4, 7, 700, 800};
             save_window_rect();
         }},
        {"the default written back at a start", [] { start(); },
         [] {
             RegistryKey key;
             ASSERT_TRUE(registry_open_key(RegistryRoot::current_user, settings_key, key));
             // With this value gone, the next start has a default to write back, and that is the
             // write that finds no room.
             ASSERT_TRUE(registry_delete_value(key, "LastPos"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        BoxCatcher boxes;
        // Has to be set up before the first start, so that the store is created inside the limited
        // directory.
        DiskFull full(GetParam(), fs::path(store_file()).parent_path());
        if (!full.ready())
            GTEST_SKIP() << "a tmpfs needs root";
        start();
        RegistryKey key;
        ASSERT_TRUE(registry_open_key(RegistryRoot::current_user, settings_key, key));
        // A store larger than the room left, as a store with notes of the user's own would be.
        ASSERT_TRUE(registry_write_string(key, "Notes", std::string(9000, 'n')));
        c.before();
        // Read after before(), so a value deleted there counts as part of the old state.
        const std::string old = read_bytes(store_file());
        // One page of room: the lock can be taken, the new store cannot be written.
        ASSERT_TRUE(full.arm(4096));
        c.change();
        full.disarm();

        // Only the window case changes the rectangle, to a top of 7; the others keep the default
        // 10. The failed write must not undo the value in memory.
        EXPECT_EQ(settings.window_rect.top, c.what == std::string("window rectangle") ? 7 : 10)
            << "in memory the run goes on with its values";
        EXPECT_EQ(read_bytes(store_file()), old);
        EXPECT_EQ(directory_names(full.dir), (std::vector<std::string>{"current_user.txt", "local_machine.txt"}))
            << "no lock, temporary or damaged file is left behind";
        // The second start drops the values in memory, so these checks see the disk: speed is 1
        // and not 3, left is 10 and not -4.
        start();
        EXPECT_EQ(settings.speed, 1);
        EXPECT_EQ(settings.german, 1);
        EXPECT_EQ(settings.window_rect.left, 10);
        // The long foreign value must come through complete, which a store cut off at one page
        // could not give.
        EXPECT_EQ(stored("Notes"), std::string(9000, 'n'));
    }
}

INSTANTIATE_TEST_SUITE_P(records_faults, DiskFullTest,
                         testing::Values(DiskFullMethod::tmpfs, DiskFullMethod::file_size_limit), method_of);

// A store damaged while the game was not running: the next start uses the defaults, keeps the
// damaged file aside byte for byte, and the start after that is clean.
TEST(records_faults, SettingsStoreDamagedBetweenTwoStarts) {
    // One way to damage the store. damage gets the path of the store file and may replace it with
    // something that is no regular file.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        bool bytes_kept;  // the damaged file is a regular file whose bytes can be compared
    };
    // The picture is built with an explicit length of 16, since its zero bytes would otherwise end
    // the string early.
    const Case cases[] = {
        {"garbage over the middle",
         [](const fs::path& f) {
             std::string bytes = read_bytes(f);
             bytes.replace(bytes.size() / 2, 12, "\x01\x02garbage\xFF\"=[");
             write_bytes(f, bytes);
         },
         true},
        {"cut in the middle of a value",
         [](const fs::path& f) {
             const std::string bytes = read_bytes(f);
             // The options saved below start with "00003,", so the file ends after "000", inside
             // the first number.
             write_bytes(f, bytes.substr(0, bytes.find("00003,") + 3));
         },
         true},
        {"zero bytes, as after a crash of the disk",
         [](const fs::path& f) { write_bytes(f, std::string(fs::file_size(f), '\0')); }, true},
        {"a picture", [](const fs::path& f) { write_bytes(f, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); },
         true},
        {"five megabytes of text",
         [](const fs::path& f) { write_bytes(f, read_bytes(f) + "; " + std::string(5 << 20, 'x') + "\n"); }, true},
        {"a directory in its place",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         false},
        {"a FIFO in its place",
         [](const fs::path& f) {
             fs::remove(f);
             // Opening a FIFO for reading blocks until a writer comes, so a start that simply
             // opened the store would hang here.
             ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
         },
         false},
        {"a link to a FIFO in its place",
         [](const fs::path& f) {
             fs::remove(f);
             ASSERT_EQ(mkfifo((f.parent_path() / "fifo").c_str(), 0600), 0);
             // The link target is relative, so the link still leads to the FIFO after being
             // renamed within the same directory.
             fs::create_symlink("fifo", f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        BoxCatcher boxes;
        start();
        // Values other than the defaults are stored first. Finding 1, 3 and 21 after the damage
        // then shows that the old store was not used.
        settings.speed = 3, settings.types = 10, settings.dimensions = 31;
        save_options();
        settings.german = 0;
        save_language();
        const fs::path file = store_file();
        c.damage(file);
        // Reading is limited to regular files; on a FIFO it would block the test.
        const std::string damaged = c.bytes_kept ? read_bytes(file) : "";

        start();
        EXPECT_EQ(settings.speed, 1);
        EXPECT_EQ(settings.types, 3);
        EXPECT_EQ(settings.dimensions, 21);
        EXPECT_EQ(settings.german, 1);
        EXPECT_EQ(settings.data_path, home.work.string());
        const fs::path aside = file.string() + ".damaged";
        // symlink_status looks at the entry itself, so a link counts as kept whatever it points
        // to.
        ASSERT_TRUE(fs::exists(fs::symlink_status(aside))) << "the damaged file is kept";
        if (c.bytes_kept) {
            EXPECT_EQ(read_bytes(aside), damaged);
        }
        EXPECT_EQ(stored("Options"), "00001,00003,00021,00001,00005") << "a fresh store with the defaults";

        // The second start must leave the fresh store byte for byte as it is, and must not set it
        // aside again.
        const std::string fresh = read_bytes(file);
        start();
        EXPECT_EQ(read_bytes(file), fresh) << "the next start is clean";
        std::vector<std::string> names = {"current_user.txt", "current_user.txt.damaged", "local_machine.txt"};
        if (fs::exists(fs::symlink_status(file.parent_path() / "fifo"))) {
            EXPECT_TRUE(fs::is_fifo(file.parent_path() / "fifo")) << "what the link pointed to is left alone";
            // The expected names are in alphabetical order, which puts "fifo" at index 2, before
            // "local_machine.txt".
            names.insert(names.begin() + 2, "fifo");
        }
        EXPECT_EQ(directory_names(file.parent_path()), names);
    }
}

// A writer killed between creating its lock file and writing its name into it leaves an empty
// lock that names no owner: the next start's writes must not wait on it and be lost.
TEST(records_faults, AnEmptyLockLeftByAKilledWriterDoesNotBlockTheSettings) {
    TempHome home;
    BoxCatcher boxes;
    start();
    const std::string lock = store_file().string() + ".lock";
    write_bytes(lock, "");
    // Sets both the access and the modification time three seconds back, so the lock looks old
    // without the test having to sleep.
    const struct timespec three_seconds_ago[2] = {{time(nullptr) - 3, 0}, {time(nullptr) - 3, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, lock.c_str(), three_seconds_ago, 0), 0);

    settings.german = 0;
    save_language();
    // Read back from the store and not from settings, so it shows that the write really got
    // through.
    EXPECT_EQ(stored("Language"), "English");
    EXPECT_FALSE(fs::exists(lock));
}
