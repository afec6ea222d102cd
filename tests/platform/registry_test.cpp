// The registry store: keys and values, names of any case and bytes, two programs, damaged files,
// what a killed writer left, a lock wait bounded by a shut-down.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry/registry.h"

#include <QLockFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/file_lock.h"
#include "tests/support/fault_injection.h"
#include "tests/support/registry_listing.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

const RegistryRoot user = RegistryRoot::current_user;
const RegistryRoot machine = RegistryRoot::local_machine;

bool key_exists(RegistryRoot root, const std::string& path) {
    RegistryKey key;
    return registry_open_key(root, path, key);
}

std::string read_value(RegistryRoot root, const std::string& path, const std::string& name) {
    RegistryKey key;
    std::string value;
    if (!registry_open_key(root, path, key) || !registry_read_string(key, name, value))
        return "<absent>";
    return value;
}

// "L\L\...\L", levels deep.
std::string nested_path(int levels) {
    std::string path = "L";
    for (int i = 1; i < levels; ++i)
        path += "\\L";
    return path;
}

}  // namespace

TEST(platform_registry, StoreFileLivesInTheProgramsFolderUnderTheConfigHome) {
    TempHome home;
    EXPECT_EQ(registry_file_path(user), (home.config / "Brimtide/registry/current_user.txt").string());
    EXPECT_EQ(registry_file_path(machine), (home.config / "Brimtide/registry/local_machine.txt").string());
    for (const char* xdg : {"", "relative/dir"}) {
        setenv("XDG_CONFIG_HOME", xdg, 1);
        EXPECT_EQ(registry_file_path(user), (home.root / ".config/Brimtide/registry/current_user.txt").string())
            << "XDG_CONFIG_HOME=" << xdg;
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(registry_file_path(user), (home.root / ".config/Brimtide/registry/current_user.txt").string());

    // A relative $HOME names no home: the password entry's is taken, as for every other folder.
    setenv("HOME", "relative/home", 1);
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(registry_file_path(user), std::string(entry->pw_dir) + "/.config/Brimtide/registry/current_user.txt");
    setenv("HOME", home.root.c_str(), 1);

    registry_set_folder("Maker/elsewhere");
    EXPECT_EQ(registry_file_path(user), (home.root / ".config/Maker/elsewhere/current_user.txt").string());
    RegistryKey key;
    EXPECT_TRUE(registry_create_key(user, "Software", key));
    EXPECT_TRUE(fs::exists(home.root / ".config/Maker/elsewhere/current_user.txt"));

    // A program that names no folder has no store: nothing opens, nothing is written anywhere.
    registry_set_folder("");
    EXPECT_EQ(registry_file_path(user), "");
    EXPECT_FALSE(registry_create_key(user, "Software", key));
    EXPECT_FALSE(registry_open_key(user, "Software", key));
    registry_set_folder("Brimtide/registry");
    EXPECT_FALSE(fs::exists(home.root / ".config/Brimtide"));
    EXPECT_TRUE(fs::is_empty(home.work)) << "no lock file in the working directory";
}

TEST(platform_registry, CreateOpenAndDeleteASubtree) {
    TempHome home;
    RegistryKey key;
    EXPECT_FALSE(registry_open_key(user, "Software\\Maker", key)) << "open never creates";
    EXPECT_FALSE(fs::exists(registry_file_path(user)));

    ASSERT_TRUE(registry_create_key(machine, "Software\\Maker\\Product\\V1.00", key));
    EXPECT_EQ(key.path, "Software\\Maker\\Product\\V1.00");
    for (const char* level : {"Software", "Software\\Maker", "Software\\Maker\\Product", "Software\\Maker\\Product\\V1.00"})
        EXPECT_TRUE(key_exists(machine, level)) << level;
    EXPECT_FALSE(key_exists(user, "Software")) << "the roots are separate";
    EXPECT_TRUE(registry_value_names(key).empty()) << "a key without values exists";

    // Level by level, relative to an open key.
    RegistryKey product, other;
    ASSERT_TRUE(registry_open_key(machine, "Software\\Maker", key));
    ASSERT_TRUE(registry_open_key(key, "Product", product));
    ASSERT_TRUE(registry_create_key(key, "Other", other));
    ASSERT_TRUE(registry_write_string(product, "Folder", "/opt/game"));
    ASSERT_TRUE(registry_write_string(other, "Kept", "yes"));
    EXPECT_EQ(registry_subkey_names(key), (std::vector<std::string>{"Product", "Other"}));

    EXPECT_TRUE(registry_delete_key(key, "Product"));
    EXPECT_FALSE(key_exists(machine, "Software\\Maker\\Product\\V1.00"));
    EXPECT_FALSE(key_exists(machine, "Software\\Maker\\Product"));
    EXPECT_EQ(read_value(machine, "Software\\Maker\\Other", "Kept"), "yes");
    EXPECT_FALSE(registry_write_string(product, "Folder", "x")) << "writing through a deleted key fails";
    EXPECT_FALSE(key_exists(machine, "Software\\Maker\\Product")) << "and does not bring it back";

    EXPECT_FALSE(registry_delete_key(machine, "Software\\Maker\\Product")) << "already gone";
    EXPECT_FALSE(registry_delete_key(machine, "")) << "the root itself stays";
    EXPECT_FALSE(registry_create_key(machine, "Software\\Bad\tName", key)) << "control characters";
    EXPECT_TRUE(registry_delete_value(other, "kept"));
    EXPECT_FALSE(registry_delete_value(other, "kept"));
}

TEST(platform_registry, NamesCompareWithoutRegardToCase) {
    TempHome home;
    RegistryKey key, again;
    ASSERT_TRUE(registry_create_key(user, "Software\\Brimtide\\Kreisla97", key));
    ASSERT_TRUE(registry_create_key(user, "SOFTWARE\\brimtide\\KREISLA97", again));
    EXPECT_EQ(again.path, "Software\\Brimtide\\Kreisla97") << "the stored case is kept";
    EXPECT_EQ(registry_subkey_names(RegistryKey{user, ""}).size(), 1u);

    ASSERT_TRUE(registry_write_string(key, "DataPath", "/a"));
    ASSERT_TRUE(registry_write_string(again, "DATAPATH", "/b"));
    EXPECT_EQ(registry_value_names(key), std::vector<std::string>{"DataPath"});
    EXPECT_EQ(read_value(user, "software\\BRIMTIDE\\kreisla97", "datapath"), "/b");

    ASSERT_TRUE(registry_write_string(key, "Größe", "1"));
    EXPECT_EQ(read_value(user, "Software\\Brimtide\\Kreisla97", "GRÖßE"), "1") << "case folding beyond ASCII";
    EXPECT_TRUE(registry_delete_key(user, "software\\BRIMTIDE"));
    EXPECT_FALSE(key_exists(user, "Software\\Brimtide"));
    EXPECT_TRUE(key_exists(user, "Software"));
}

TEST(platform_registry, NamesAndValuesOfAnyBytesRoundTrip) {
    TempHome home;
    RegistryKey key;
    ASSERT_TRUE(registry_create_key(user, "Software\\Odd [names] \"quoted\" = ; #", key));
    const std::string odd[] = {
        "",  // the unnamed value
        "with \"quotes\" and \\backslashes\\",
        "a=b;c#d[e]",
        "line\nbreak\r\nand\ttab",
        std::string("nul\0inside", 10),
        "  leading and trailing blanks  ",
        "Umlaut äöüß",
        "stray \xE4 byte \xFF",
        "\\x41 is not A",
    };
    for (const std::string& s : odd)
        ASSERT_TRUE(registry_write_string(key, s, "value of " + s)) << s;
    ASSERT_TRUE(registry_write_string(key, "multi", std::string("a\0\nb\\\"c\x01", 8)));

    RegistryKey fresh;
    ASSERT_TRUE(registry_open_key(user, "Software\\Odd [names] \"quoted\" = ; #", fresh));
    EXPECT_EQ(registry_value_names(fresh).size(), std::size(odd) + 1);
    for (const std::string& s : odd) {
        std::string value;
        ASSERT_TRUE(registry_read_string(fresh, s, value)) << s;
        EXPECT_EQ(value, "value of " + s);
    }
    std::string value;
    ASSERT_TRUE(registry_read_string(fresh, "multi", value));
    EXPECT_EQ(value, std::string("a\0\nb\\\"c\x01", 8));
    // The file stays one line per value, readable text.
    const std::string text = read_bytes(registry_file_path(user));
    EXPECT_NE(text.find("\"Umlaut äöüß\"=\"value of Umlaut äöüß\""), std::string::npos) << text;
    EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST(platform_registry, HandEditedFileIsRead) {
    TempHome home;
    fs::create_directories(fs::path(registry_file_path(user)).parent_path());
    write_bytes(registry_file_path(user),
                "; edited by hand\r\n"
                "\r\n"
                "   [Software\\Brimtide\\Kreisla97]   \r\n"
                "  \"Language\" = \"English\"  \r\n"
                "# another comment\n"
                "\"Options\"=\"00002;00010;00031;00003;00008\"\n"
                "[software\\brimtide\\kreisla97\\Sub]\n"
                "\"Language\"=\"repeated\"\n"
                "\"language\"=\"last wins\"\n");
    EXPECT_EQ(read_value(user, "Software\\Brimtide\\Kreisla97", "Language"), "English");
    EXPECT_EQ(read_value(user, "Software\\Brimtide\\Kreisla97", "Options"), "00002;00010;00031;00003;00008");
    EXPECT_EQ(read_value(user, "Software\\Brimtide\\Kreisla97\\Sub", "Language"), "last wins");
    EXPECT_EQ(registry_subkey_names(RegistryKey{user, "Software\\Brimtide"}), std::vector<std::string>{"Kreisla97"});
}

// Another program's writes are seen at the next open, and two programs writing at the same
// time keep each other's values.
TEST(platform_registry, TwoProgramsShareTheStore) {
    TempHome home;
    RegistryKey game, setup;
    ASSERT_TRUE(registry_create_key(user, "Software\\Brimtide\\Kreisla97", game));
    ASSERT_TRUE(registry_open_key(user, "Software\\Brimtide\\Kreisla97", setup));
    ASSERT_TRUE(registry_write_string(setup, "DataPath", "/opt/kreisla"));
    EXPECT_EQ(read_value(user, "Software\\Brimtide\\Kreisla97", "DataPath"), "/opt/kreisla");
    std::string value;
    ASSERT_TRUE(registry_read_string(game, "DataPath", value)) << "an older handle reads the new file";
    EXPECT_EQ(value, "/opt/kreisla");

    // Two real processes, each writing values of its own, interleaved.
    constexpr int writes = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            bool ok = true;
            for (int i = 0; i < writes; ++i)
                ok = registry_write_string(game, "p" + std::to_string(c) + "_" + std::to_string(i), "v") && ok;
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(registry_value_names(game).size(), 1u + 2 * writes) << "no write of either program was lost";
    EXPECT_EQ(read_value(user, "Software\\Brimtide\\Kreisla97", "DataPath"), "/opt/kreisla");
}

// A damaged store reads as empty, the next write keeps the old file aside, and nothing blocks.
TEST(platform_registry, DamagedStoreReadsAsEmptyAndIsKeptAside) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", "this is not a store file\n[Software]\n"},
        {"unterminated quote", "[Software]\n\"Name\"=\"value\n"},
        {"bad escape", "[Software]\n\"Name\"=\"\\q\"\n"},
        {"value without quotes", "[Software]\nName=value\n"},
        {"unclosed key line", "[Software\n"},
        {"binary", std::string("\x00\x01\x02[Software]\xFF\xFE", 14)},
        {"control character in a key", "[Soft\x01ware]\n"},
        {"a key nested 513 levels deep", "[" + nested_path(513) + "]\n"},
        {"a key nested 200000 levels deep", "[" + nested_path(200000) + "]\n\"Name\"=\"value\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        const std::string file = registry_file_path(user);
        fs::create_directories(fs::path(file).parent_path());
        write_bytes(file, c.bytes);

        EXPECT_FALSE(key_exists(user, "Software"));
        EXPECT_TRUE(registry_subkey_names(RegistryKey{user, ""}).empty());
        EXPECT_EQ(read_bytes(file), c.bytes) << "reading changes nothing";

        RegistryKey key;
        ASSERT_TRUE(registry_create_key(user, "Software\\Fresh", key));
        ASSERT_TRUE(registry_write_string(key, "Value", "1"));
        EXPECT_EQ(read_bytes(file + ".damaged"), c.bytes) << "the hand edit is kept aside whole";
        EXPECT_EQ(read_value(user, "Software\\Fresh", "Value"), "1");
    }
}

TEST(platform_registry, StoreThatIsNoRegularFileNeverBlocks) {
    for (const char* kind : {"directory", "fifo", "symlink loop"}) {
        SCOPED_TRACE(kind);
        TempHome home;
        const std::string file = registry_file_path(user);
        fs::create_directories(fs::path(file).parent_path());
        if (std::string(kind) == "directory")
            fs::create_directories(file);
        else if (std::string(kind) == "fifo")
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        else
            fs::create_symlink(file, file);

        EXPECT_FALSE(key_exists(user, "Software"));
        RegistryKey key;
        ASSERT_TRUE(registry_create_key(user, "Software", key));
        EXPECT_TRUE(fs::exists(fs::symlink_status(file + ".damaged")));
        EXPECT_TRUE(key_exists(user, "Software"));
    }
}

TEST(platform_registry, WriteThatCannotReachTheDiskFailsQuietly) {
    TempHome home;
    // The store's folder cannot be made: a file stands where a folder must be.
    write_bytes(home.config / "Brimtide", "in the way");
    RegistryKey key;
    EXPECT_FALSE(registry_create_key(user, "Software", key));
    EXPECT_FALSE(key_exists(user, "Software"));
    EXPECT_EQ(read_bytes(home.config / "Brimtide"), "in the way");
}

// Keys nest up to 512 levels, as deep as the classic registry lets them; deeper paths are
// refused rather than taken in.
TEST(platform_registry, KeysNestAtMost512LevelsDeep) {
    TempHome home;
    RegistryKey key;
    ASSERT_TRUE(registry_create_key(user, nested_path(512), key));
    ASSERT_TRUE(registry_write_string(key, "Deep", "yes"));
    EXPECT_EQ(read_value(user, nested_path(512), "Deep"), "yes");
    EXPECT_FALSE(registry_create_key(user, nested_path(513), key));
    EXPECT_FALSE(registry_create_key(key, "One more", key)) << "nor below an open key";
    EXPECT_FALSE(key_exists(user, nested_path(513)));
    EXPECT_EQ(read_value(user, nested_path(512), "Deep"), "yes") << "the refusal changed nothing";
}

// A long hand-edited store is read in about the time its bytes take: names are not compared
// pairwise (that took most of a minute for 20000 values of one key). Eight times the lines take
// far less than the 64 times as long that comparing them pairwise would, in any build.
TEST(platform_registry, LongHandEditedStoresReadWhole) {
    enum class Kind { many_values, many_keys, repeated };
    struct Case {
        const char* what;
        Kind kind;
    };
    // The store of a case with count lines of values or keys.
    const auto store = [](Kind kind, int count) {
        std::string text = kind == Kind::many_values ? "[Software\\Many]\n" : "";
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            if (kind == Kind::many_values) {
                text += "\"Value " + n + "\"=\"" + n + "\"\n";
            } else if (kind == Kind::many_keys) {
                text += "[Software\\Key " + n + "]\n";
            } else {
                // Every key and value twice, in two spellings: the first spelling stays, the
                // last value wins.
                const std::string key = std::to_string(i % 100), value = std::to_string(i / 100);
                text += "[Software\\Twice " + key + "]\n\"Name " + value + "\"=\"first\"\n";
                text += "[SOFTWARE\\twice " + key + "]\n\"NAME " + value + "\"=\"last\"\n";
            }
        }
        return text;
    };
    const Case cases[] = {
        {"many values of one key", Kind::many_values},
        {"many keys", Kind::many_keys},
        {"keys and values repeated", Kind::repeated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int counts[2] = {1200, 9600};
        for (int run = 0; run < 2; ++run) {
            const int count = counts[run];
            TempHome home;
            const std::string file = registry_file_path(user);
            fs::create_directories(fs::path(file).parent_path());
            write_bytes(file, store(c.kind, count));

            RegistryKey key;
            std::string value;
            if (c.kind == Kind::many_values) {
                ASSERT_TRUE(registry_open_key(user, "Software\\Many", key));
                EXPECT_EQ(registry_value_names(key).size(), static_cast<std::size_t>(count));
                ASSERT_TRUE(registry_read_string(key, "value " + std::to_string(count - 1), value));
                EXPECT_EQ(value, std::to_string(count - 1));
            } else if (c.kind == Kind::many_keys) {
                ASSERT_TRUE(registry_open_key(user, "Software", key));
                EXPECT_EQ(registry_subkey_names(key).size(), static_cast<std::size_t>(count));
                EXPECT_TRUE(registry_open_key(user, "software\\KEY " + std::to_string(count - 1), key));
            } else {
                ASSERT_TRUE(registry_open_key(user, "software\\TWICE 7", key));
                EXPECT_EQ(key.path, "Software\\Twice 7") << "the first spelling";
                const std::vector<std::string> names = registry_value_names(key);
                ASSERT_EQ(names.size(), static_cast<std::size_t>(count / 100));
                EXPECT_EQ(names.front(), "Name 0");
                ASSERT_TRUE(registry_read_string(key, "name " + std::to_string(count / 100 - 1), value));
                EXPECT_EQ(value, "last");
                EXPECT_EQ(registry_subkey_names(RegistryKey{user, "Software"}).size(), 100u);
            }
        }
    }
}

// The store never writes a file larger than it reads: such a write is refused and the store
// stays as it was, rather than reading as damaged next time. Keys are written with their whole
// path each, so a short file of deep keys would also grow past that size on its next write.
TEST(platform_registry, AWriteThatWouldOutgrowTheStoreIsRefused) {
    struct Case {
        const char* what;
        std::string file;   // the store before
        std::string value;  // then written as "Big"
        bool rewritable;    // whether a small write still fits
    };
    std::string deep_keys = "[Software\\Kept]\n\"Value\"=\"1\"\n";
    for (int i = 0; i < 20; ++i)
        deep_keys += "[Deep " + std::to_string(i) + "\\" + nested_path(511) + "]\n";
    const Case cases[] = {
        {"a value of 5 MB", "[Software\\Kept]\n\"Value\"=\"1\"\n", std::string(5u << 20, 'x'), true},
        {"control bytes that escape to 4 times their size", "[Software\\Kept]\n\"Value\"=\"1\"\n",
         std::string(1u << 20, '\x01'), true},
        {"20 keys 512 levels deep", deep_keys, "small", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        const std::string file = registry_file_path(user);
        fs::create_directories(fs::path(file).parent_path());
        write_bytes(file, c.file);
        RegistryKey key;
        ASSERT_TRUE(registry_open_key(user, "Software\\Kept", key));
        EXPECT_FALSE(registry_write_string(key, "Big", c.value));
        EXPECT_TRUE(read_bytes(file) == c.file) << "the store stays as it was";
        EXPECT_EQ(read_value(user, "Software\\Kept", "Value"), "1");
        EXPECT_EQ(registry_write_string(key, "Small", "2"), c.rewritable);
        EXPECT_EQ(read_value(user, "Software\\Kept", "Small"), c.rewritable ? "2" : "<absent>");
    }
}

// Several values in one write: all of them land, a repeated write changes nothing on disk, and
// a write to a key that is gone lands none of them.
TEST(platform_registry, SeveralValuesAreWrittenInOneTransaction) {
    TempHome home;
    RegistryKey key;
    ASSERT_TRUE(registry_create_key(user, "Software\\Brimtide\\Kreisla97", key));
    const std::vector<RegistryString> values = {{"DataPath", "/data"}, {"Language", "Deutsch"}, {"datapath", "/other"}};
    ASSERT_TRUE(registry_write_strings(key, values));
    EXPECT_EQ(registry_value_names(key), (std::vector<std::string>{"DataPath", "Language"}));
    EXPECT_EQ(read_value(user, "Software\\Brimtide\\Kreisla97", "DataPath"), "/other") << "names ignore case";

    const fs::path file = registry_file_path(user);
    const auto written = fs::last_write_time(file);
    const std::string before = read_bytes(file);
    ASSERT_TRUE(registry_write_strings(key, {{"Language", "Deutsch"}}));
    EXPECT_EQ(read_bytes(file), before);
    EXPECT_EQ(fs::last_write_time(file), written) << "an unchanged value is not written again";

    ASSERT_TRUE(registry_delete_key(user, "Software\\Brimtide"));
    EXPECT_FALSE(registry_write_strings(key, values));
    EXPECT_FALSE(key_exists(user, "Software\\Brimtide"));
}

// A key created with its first values: the same file as creating it and then writing them, in one
// write; existing levels and values keep their case and their place; a value that cannot be
// written leaves no key behind either.
TEST(platform_registry, AKeyIsCreatedWithItsValuesInOneTransaction) {
    const std::vector<RegistryString> values = {{"DataPath", "/data"}, {"Language", "Deutsch"}};
    std::string two_writes;
    {
        TempHome home;
        RegistryKey key;
        ASSERT_TRUE(registry_create_key(user, "Software\\Brimtide\\Kreisla97", key));
        ASSERT_TRUE(registry_write_strings(key, values));
        two_writes = read_bytes(registry_file_path(user));
    }
    {
        TempHome home;
        RegistryKey key;
        ASSERT_TRUE(registry_create_key_with_strings(user, "Software\\Brimtide\\Kreisla97", values, key));
        EXPECT_EQ(key.path, "Software\\Brimtide\\Kreisla97");
        EXPECT_EQ(read_bytes(registry_file_path(user)), two_writes);
    }
    {
        TempHome home;
        RegistryKey key;
        ASSERT_TRUE(registry_create_key(user, "SOFTWARE\\brimtide\\Kreisla97", key));
        ASSERT_TRUE(registry_write_strings(key, {{"language", "English"}, {"Kept", "1"}}));
        ASSERT_TRUE(registry_create_key_with_strings(user, "Software\\Brimtide\\Kreisla97", values, key));
        EXPECT_EQ(key.path, "SOFTWARE\\brimtide\\Kreisla97");
        EXPECT_EQ(registry_value_names(key), (std::vector<std::string>{"language", "Kept", "DataPath"}));
        EXPECT_EQ(read_value(user, "Software\\Brimtide\\Kreisla97", "Language"), "Deutsch");
    }
    const struct {
        const char* what;
        std::string path;
        std::vector<RegistryString> values;
    } refused[] = {
        {"a value past the store's size", "Software\\Big", {{"Small", "1"}, {"Big", std::string(5u << 20, 'x')}}},
        {"a level with a control character", "Software\\Bad\x01Level", values},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        TempHome home;
        RegistryKey key;
        EXPECT_FALSE(registry_create_key_with_strings(user, c.path, c.values, key));
        EXPECT_FALSE(key_exists(user, "Software"));
        EXPECT_FALSE(fs::exists(registry_file_path(user)));
    }
}

// What a writer killed in the middle of a transaction left in the store's folder goes at the
// next start: its temporary and its lock file once its process is gone. A running writer's lock
// and every other name stay.
TEST(platform_registry, AbandonedTemporariesAndLocksAreRemoved) {
    TempHome home;
    RegistryKey key;
    ASSERT_TRUE(registry_create_key(user, "Software\\Kept", key));
    const fs::path file = registry_file_path(user);
    const fs::path folder = file.parent_path();
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // A lock file as the store's lock writes it: process id, program name, host.
    write_bytes(folder / "current_user.txt.lock", dead + "\nkreisla\n" + host + "\n");
    write_bytes(folder / (".current_user.txt." + dead + "-4"), "half");
    write_bytes(folder / (".local_machine.txt." + dead + "-1"), "half");
    write_bytes(folder / "notes.txt", "the user's");
    write_bytes(folder / (".current_user.txt." + std::to_string(::getpid()) + "-9"), "a running writer's");

    registry_remove_abandoned_files();
    EXPECT_EQ(directory_names(folder), (std::vector<std::string>{".current_user.txt." + std::to_string(::getpid()) + "-9",
                                                                 "current_user.txt", "notes.txt"}));
    EXPECT_TRUE(key_exists(user, "Software\\Kept"));
}

// A lock that a running program keeps is waited for only until the process's lock-wait limit
// (a shut-down sets it): the write then fails at once instead of after the usual wait.
TEST(platform_registry, ALockWaitEndsAtTheProcesssLimit) {
    TempHome home;
    RegistryKey key;
    ASSERT_TRUE(registry_create_key(user, "Software\\Kept", key));
    QLockFile held(QString::fromStdString(registry_file_path(user) + ".lock"));
    ASSERT_TRUE(held.tryLock(0));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        limit_lock_waits(300);
        const auto start = std::chrono::steady_clock::now();
        const bool written = registry_write_string(key, "Name", "value");
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        ::_exit(written ? 1 : ms > 1500 ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written under another's lock, 2: waited past the limit";
}
