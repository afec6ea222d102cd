// The settings in the registry store: defaults, exact texts, the data path, bounded values, a
// first start that meets a locked store.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/settings.h"

#include <gtest/gtest.h>

#include <QLockFile>
#include <QString>

#include <chrono>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_lock.h"
#include "platform/registry/registry.h"
#include "records/settings_store.h"
#include "tests/support/registry_listing.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

// Every replace of a store file ends in a rename onto it: the targets are noted here, so that a
// test can tell how often a start writes the store.
std::vector<std::string> renamed_to;

extern "C" int rename(const char* from, const char* to) noexcept {
    renamed_to.emplace_back(to);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

const char* const settings_key = "Software\\Brimtide\\Kreisla97";

std::string stored(const char* name) {
    RegistryKey key;
    std::string value;
    if (!registry_open_key(RegistryRoot::current_user, settings_key, key) || !registry_read_string(key, name, value))
        return "<absent>";
    return value;
}

void store(const char* name, const std::string& value) {
    RegistryKey key;
    ASSERT_TRUE(registry_create_key(RegistryRoot::current_user, settings_key, key));
    ASSERT_TRUE(registry_write_string(key, name, value));
}

// A start with a fresh record, as the program has it.
void start() {
    settings = Settings{};
    read_settings();
}

}  // namespace

TEST(records_settings, EmptyStoreGivesTheDefaultsAndWritesThemBack) {
    TempHome home;
    start();
    EXPECT_EQ(settings.data_path, home.work.string());
    EXPECT_EQ(settings.german, 1);
    EXPECT_EQ(settings.speed, 1);
    EXPECT_EQ(settings.types, 3);
    EXPECT_EQ(settings.dimensions, 21);
    EXPECT_EQ(settings.mutants, 1);
    EXPECT_EQ(settings.handicap, 5);
    EXPECT_EQ(settings.window_rect.left, 10);
    EXPECT_EQ(settings.window_rect.top, 10);
    EXPECT_EQ(settings.window_rect.right, 400);
    EXPECT_EQ(settings.window_rect.bottom, 476);

    EXPECT_EQ(stored("DataPath"), home.work.string());
    EXPECT_EQ(stored("Language"), "Deutsch");
    EXPECT_EQ(stored("Options"), "00001,00003,00021,00001,00005");
    EXPECT_EQ(stored("LastPos"), "00010,00010,00400,00476");
    EXPECT_EQ(read_bytes(registry_file_path(RegistryRoot::current_user)),
              "; Registry store: current user.\n"
              "; [key\\path] lines name keys; \"name\"=\"value\" lines below a key are its values.\n"
              "; Inside quotes \\\\ \\\" \\n \\r \\t and \\xHH are escapes. Names ignore case.\n"
              "\n[Software]\n"
              "\n[Software\\Brimtide]\n"
              "\n[Software\\Brimtide\\Kreisla97]\n"
              "\"DataPath\"=\"" +
                  home.work.string() +
                  "\"\n"
                  "\"Language\"=\"Deutsch\"\n"
                  "\"Options\"=\"00001,00003,00021,00001,00005\"\n"
                  "\"LastPos\"=\"00010,00010,00400,00476\"\n");
    // The installation marker: a key without values under the local machine.
    EXPECT_EQ(read_bytes(registry_file_path(RegistryRoot::local_machine)),
              "; Registry store: local machine.\n"
              "; [key\\path] lines name keys; \"name\"=\"value\" lines below a key are its values.\n"
              "; Inside quotes \\\\ \\\" \\n \\r \\t and \\xHH are escapes. Names ignore case.\n"
              "\n[Software]\n"
              "\n[Software\\Brimtide]\n"
              "\n[Software\\Brimtide\\Kreisla97]\n"
              "\n[Software\\Brimtide\\Kreisla97\\V1.00]\n");

    // A second start reads what the first wrote and changes nothing.
    const std::string before = read_bytes(registry_file_path(RegistryRoot::current_user));
    start();
    EXPECT_EQ(read_bytes(registry_file_path(RegistryRoot::current_user)), before);
}

// A first start writes each store file once (the settings key with all its defaults in one
// write), a later start writes nothing, and a start that misses one value writes only the user's.
TEST(records_settings, AStartWritesEachStoreFileAtMostOnce) {
    TempHome home;
    const std::string user_file = registry_file_path(RegistryRoot::current_user);
    const std::string machine_file = registry_file_path(RegistryRoot::local_machine);
    renamed_to.clear();
    start();
    EXPECT_EQ(renamed_to, (std::vector<std::string>{machine_file, user_file})) << "a first start";
    renamed_to.clear();
    start();
    EXPECT_EQ(renamed_to, std::vector<std::string>{}) << "a later start";

    RegistryKey key;
    ASSERT_TRUE(registry_open_key(RegistryRoot::current_user, settings_key, key));
    ASSERT_TRUE(registry_delete_value(key, "Options"));
    renamed_to.clear();
    start();
    EXPECT_EQ(renamed_to, std::vector<std::string>{user_file}) << "a start without the options";
    EXPECT_EQ(stored("Options"), "00001,00003,00021,00001,00005");
}

// The start-up reads first and writes the defaults later, once: the same store as a start that
// writes them at once, and a save in between (the window closed at once) writes them first.
TEST(records_settings, DefaultsWrittenLaterGiveTheSameStore) {
    {
        TempHome home;
        const std::string file = registry_file_path(RegistryRoot::current_user);
        settings = Settings{};
        renamed_to.clear();
        read_settings_deferring_defaults();
        EXPECT_EQ(settings.german, 1);
        EXPECT_EQ(settings.dimensions, 21);
        EXPECT_EQ(renamed_to, std::vector<std::string>{}) << "nothing written yet";
        write_pending_settings();
        EXPECT_EQ(renamed_to.size(), 2u);
        renamed_to.clear();
        write_pending_settings();
        EXPECT_EQ(renamed_to, std::vector<std::string>{}) << "written once";

        const std::string deferred = read_bytes(file);
        fs::remove_all(home.config / "Brimtide");
        start();
        EXPECT_EQ(read_bytes(file), deferred);
    }
    {
        TempHome home;
        settings = Settings{};
        read_settings_deferring_defaults();
        settings.window_rect = WindowRect{20, 30, 410, 496};
        save_window_rect();
        EXPECT_EQ(stored("LastPos"), "00020,00030,00410,00496");
        EXPECT_EQ(stored("Language"), "Deutsch");
        EXPECT_EQ(stored("DataPath"), home.work.string());
        RegistryKey marker;
        EXPECT_TRUE(registry_open_key(RegistryRoot::local_machine, "Software\\Brimtide\\Kreisla97\\V1.00", marker));
    }
}

TEST(records_settings, OnlyTheExactTextEnglishMeansEnglish) {
    const struct {
        std::string stored;
        int german;
    } cases[] = {
        {"English", 0}, {std::string("English\0", 8), 0}, {"Deutsch", 1}, {"english", 1},
        {"EN", 1},      {"", 1},                          {"English ", 1}, {"Englisch", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Language=\"" + c.stored + "\"");
        TempHome home;
        store("Language", c.stored);
        start();
        EXPECT_EQ(settings.german != 0, c.german != 0);
        EXPECT_EQ(stored("Language"), c.stored) << "a value that reads is never rewritten";
    }
}

TEST(records_settings, DataPathLosesOneTrailingSlash) {
    const std::string long_path = "/" + std::string(258, 'd');  // 259 characters: the most that fits
    const struct {
        std::string stored;
        std::string data_path;
    } cases[] = {
        {"/games/", "/games"},
        {"/games//", "/games/"},
        {"/games", "/games"},
        {"/", ""},
        {"/spiele/Kreisl\xC3\xA4", "/spiele/Kreisl\xC3\xA4"},
        {long_path, long_path},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TempHome home;
        store("DataPath", c.stored);
        start();
        EXPECT_EQ(settings.data_path, c.data_path);
        EXPECT_EQ(stored("DataPath"), c.stored);
    }
}

TEST(records_settings, TooLongDataPathCountsAsUnreadAndTheDefaultIsWrittenBack) {
    TempHome home;
    store("DataPath", "/" + std::string(259, 'd'));  // 260 characters
    start();
    EXPECT_EQ(settings.data_path, home.work.string());
    EXPECT_EQ(stored("DataPath"), home.work.string());
}

// An empty or relative data path would put the files wherever a later start happens to be (an
// empty one at the root): it is never stored, and one stored earlier is replaced by the default.
// Started from a directory that was deleted, the game takes the home directory.
TEST(records_settings, DataPathIsAlwaysAbsolute) {
    const struct {
        const char* what;
        const char* stored;  // nullptr: no value yet
        bool start_dir_deleted;
        bool home_expected;  // else the start directory
    } cases[] = {
        {"first start from a deleted directory", nullptr, true, true},
        {"an empty stored path", "", false, false},
        {"an empty stored path, started from a deleted directory", "", true, true},
        {"a relative stored path", "games/kreisla", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        if (c.stored)
            store("DataPath", c.stored);
        if (c.start_dir_deleted) {
            fs::create_directory(home.work / "gone");
            fs::current_path(home.work / "gone");
            fs::remove(home.work / "gone");
        }
        start();
        const std::string expected = c.home_expected ? home.root.string() : home.work.string();
        EXPECT_EQ(settings.data_path, expected);
        EXPECT_EQ(stored("DataPath"), expected);
    }
}

// The five five-character fields of "Options", as stored or typed by hand: read the usual way
// (blanks and a sign, digits up to the first other character), bounded in memory for the
// engine, the stored text left exactly as it is until the options dialog saves new values. A
// text too long to read counts as missing and the defaults take its place, in the store too.
// Whatever was read, what the game writes back keeps its columns.
TEST(records_settings, OptionsAreReadBoundedAndTheStoredTextKept) {
    const std::string too_long = "00002,00010,00031,00003,00008" + std::string(231, ' ');  // 260 characters
    const std::string longest = too_long.substr(0, 259);
    const struct {
        const char* what;
        std::string stored;
        int speed, types, dimensions, mutants, handicap;
        bool kept;  // the stored text is still there after the start
    } cases[] = {
        {"the usual text", "00002,00010,00031,00003,00008", 2, 10, 31, 3, 8, true},
        {"separators are not examined", "00002;00010;00031;00003;00008", 2, 10, 31, 3, 8, true},
        {"blanks, a sign, digits up to the first other", "  3  ,+0012, 25xx,4    ,00006", 3, 12, 25, 4, 6, true},
        {"blanks before the digits", "   42,   12,   25,    4,    6", 3, 12, 25, 4, 6, true},
        {"a blank between digits", "4 2  ,1 2  ,3 1  ,2 2  ,9 9  ", 3, 3, 13, 2, 9, true},
        {"a tab and a newline", "\t0002,\n0010,00031,00003,00008", 2, 10, 31, 3, 8, true},
        {"missing fields read 0, then bounded", "00002,00010,00031", 2, 10, 31, 1, 2, true},
        {"fields at fixed offsets: 00100, then bounded", "000020001000031", 2, 18, 31, 1, 2, true},
        {"six digits push the columns", "000002,00010,00031,00003,00008", 1, 3, 13, 1, 2, true},
        {"eleven digits", "99999999999,00003,00021,00001", 3, 18, 13, 5, 2, true},
        {"empty", "", 1, 3, 13, 1, 2, true},
        {"garbage", "garbage", 1, 3, 13, 1, 2, true},
        {"all zero", "00000,00000,00000,00000,00000", 1, 3, 13, 1, 2, true},
        {"speed 0", "00000,00003,00021,00001,00005", 1, 3, 21, 1, 5, true},
        {"below every range", "-0005,-0001,00007,-9999,00001", 1, 3, 13, 1, 2, true},
        {"a minus sign and zeros", "-0001,-0003,-0021,-0001,-0005", 1, 3, 13, 1, 2, true},
        {"types 40", "00001,00040,00021,00001,00005", 1, 18, 21, 1, 5, true},
        {"dimensions 99999", "00001,00003,99999,00001,00005", 1, 3, 41, 1, 5, true},
        {"one above every range", "00004,00019,00042,00006,00011", 3, 18, 41, 5, 10, true},
        {"the widest numbers", "99999,99999,99999,99999,99999", 3, 18, 41, 5, 10, true},
        {"the longest text that is read", longest, 2, 10, 31, 3, 8, true},
        {"one character more is not read", too_long, 1, 3, 21, 1, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        store("Options", c.stored);
        store("LastPos", c.stored.substr(0, 23));
        start();
        EXPECT_EQ(settings.speed, c.speed);
        EXPECT_EQ(settings.types, c.types);
        EXPECT_EQ(settings.dimensions, c.dimensions);
        EXPECT_EQ(settings.mutants, c.mutants);
        EXPECT_EQ(settings.handicap, c.handicap);
        EXPECT_EQ(stored("Options"), c.kept ? c.stored : std::string("00001,00003,00021,00001,00005"));

        save_window_rect();
        save_options();
        for (const auto& [name, length] : {std::pair{"LastPos", 23u}, std::pair{"Options", 29u}}) {
            const std::string written = stored(name);
            EXPECT_EQ(written.size(), length) << name;
            EXPECT_EQ(written.find_first_not_of("-0123456789,"), std::string::npos) << name;
        }
    }
}

TEST(records_settings, WindowRectKeepsItsColumnsAndReadsBack) {
    TempHome home;
    start();
    settings.window_rect = WindowRect{-4, 7, 1234, 99999};
    save_window_rect();
    EXPECT_EQ(stored("LastPos"), "-0004,00007,01234,99999");
    start();
    EXPECT_EQ(settings.window_rect.left, -4);
    EXPECT_EQ(settings.window_rect.top, 7);
    EXPECT_EQ(settings.window_rect.right, 1234);
    EXPECT_EQ(settings.window_rect.bottom, 99999);

    settings.window_rect = WindowRect{-123456, -10000, 100000, 2147483647};
    save_window_rect();
    EXPECT_EQ(stored("LastPos"), "-9999,-9999,99999,99999");

    store("LastPos", "00010,00020");
    start();
    EXPECT_EQ(settings.window_rect.left, 10);
    EXPECT_EQ(settings.window_rect.top, 20);
    EXPECT_EQ(settings.window_rect.right, 0);
    EXPECT_EQ(settings.window_rect.bottom, 0);
}

TEST(records_settings, SavesWriteTheirOneValue) {
    TempHome home;
    start();
    settings.speed = 2, settings.types = 10, settings.dimensions = 31, settings.mutants = 3, settings.handicap = 8;
    save_options();
    EXPECT_EQ(stored("Options"), "00002,00010,00031,00003,00008");
    settings.german = 0;
    save_language();
    EXPECT_EQ(stored("Language"), "English");
    settings.german = 5;
    save_language();
    EXPECT_EQ(stored("Language"), "Deutsch");
    EXPECT_EQ(stored("LastPos"), "00010,00010,00400,00476") << "untouched by the other saves";
}

TEST(records_settings, SavesWithoutTheSettingsKeyWriteNothing) {
    TempHome home;
    settings = Settings{"/x", {1, 2, 3, 4}, 0, 2, 4, 15, 2, 3};
    save_options();
    save_language();
    save_window_rect();
    RegistryKey key;
    EXPECT_FALSE(registry_open_key(RegistryRoot::current_user, "Software", key)) << "saves never create keys";
}

TEST(records_settings, DamagedStoreGivesDefaultsAndIsKeptAside) {
    TempHome home;
    const std::string file = registry_file_path(RegistryRoot::current_user);
    fs::create_directories(fs::path(file).parent_path());
    const std::string junk = "[Software\\Brimtide\\Kreisla97]\n\"Language\"=\"English\n\x01\x02 not a store\n";
    write_bytes(file, junk);
    start();
    EXPECT_EQ(settings.german, 1) << "nothing of the damaged file is used";
    EXPECT_EQ(settings.dimensions, 21);
    EXPECT_EQ(stored("Language"), "Deutsch");
    EXPECT_EQ(stored("DataPath"), home.work.string());
    EXPECT_EQ(read_bytes(file + ".damaged"), junk);
}

TEST(records_settings, StartsWithDefaultsWhenTheStoreCannotBeWritten) {
    TempHome home;
    write_bytes(home.config / "Brimtide", "a file where the store's folder belongs");
    start();
    EXPECT_EQ(settings.data_path, home.work.string());
    EXPECT_EQ(settings.german, 1);
    EXPECT_EQ(settings.dimensions, 21);
    EXPECT_EQ(settings.window_rect.right, 400);
}

// A first start while another running program keeps the store locked: the defaults wait only
// briefly for it, stay noted, and the next save writes them with its own value.
TEST(records_settings, DefaultsThatMeetALockedStoreAreWrittenByTheNextSave) {
    TempHome home;
    settings = Settings{};
    read_settings_deferring_defaults();
    fs::create_directories(fs::path(registry_file_path(RegistryRoot::current_user)).parent_path());
    auto held = std::make_unique<QLockFile>(QString::fromStdString(registry_file_path(RegistryRoot::current_user) + ".lock"));
    ASSERT_TRUE(held->tryLock(0));
    const auto started = std::chrono::steady_clock::now();
    write_pending_settings();
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_LT(waited, std::chrono::milliseconds(1500)) << "the game stands still no longer than that";
    EXPECT_EQ(stored("Language"), "<absent>");
    held.reset();

    settings.window_rect = WindowRect{20, 30, 410, 496};
    save_window_rect();
    EXPECT_EQ(stored("LastPos"), "00020,00030,00410,00496");
    EXPECT_EQ(stored("Language"), "Deutsch");
    EXPECT_EQ(stored("Options"), "00001,00003,00021,00001,00005");
}

// Another copy on a slow disk holds the store's lock for seconds: a new difficulty or language
// waits only briefly for it and is kept, the next write takes it along, and one still unwritten
// after the shut-down's last write is what the player is warned of.
TEST(records_settings, ChangesThatMeetALockedStoreAreKeptForTheNextWrite) {
    TempHome home;
    start();
    const QString lock_file = QString::fromStdString(registry_file_path(RegistryRoot::current_user) + ".lock");
    auto held = std::make_unique<QLockFile>(lock_file);
    ASSERT_TRUE(held->tryLock(0));
    const auto started = std::chrono::steady_clock::now();
    settings.speed = 3;
    save_options();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500))
        << "the window stands still no longer than that";
    EXPECT_EQ(stored("Options"), "00001,00003,00021,00001,00005");
    EXPECT_TRUE(settings_changes_unsaved());
    held.reset();

    settings.german = 0;
    save_language();
    EXPECT_EQ(stored("Options"), "00003,00003,00021,00001,00005") << "taken along by the next write";
    EXPECT_EQ(stored("Language"), "English");
    EXPECT_FALSE(settings_changes_unsaved());

    // The shut-down's last write, while the lock is still held when its time is up.
    held = std::make_unique<QLockFile>(lock_file);
    ASSERT_TRUE(held->tryLock(0));
    settings.speed = 2;
    save_options();
    {
        const ShortLockWaits shut_down_time_up(50);
        settings.window_rect = WindowRect{20, 30, 410, 496};
        save_window_rect();
    }
    EXPECT_TRUE(settings_changes_unsaved());
    held.reset();
    save_window_rect();  // a later write finds the lock free
    EXPECT_EQ(stored("Options"), "00002,00003,00021,00001,00005");
    EXPECT_EQ(stored("LastPos"), "00020,00030,00410,00496");
    EXPECT_FALSE(settings_changes_unsaved());
}
