// Installations and updates: the files of each language, whole copies, keys, and all-or-nothing.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file_copy.h"
#include "setup/removal.h"
#include "setup/setup_ids.h"
#include "setup/setup_registry.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/registry_listing.h"

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const RegistryRoot user = RegistryRoot::current_user;
const RegistryRoot machine = RegistryRoot::local_machine;

using Names = std::vector<std::string>;
using Positions = std::vector<int>;

// Files as the game writes them: ten highscore lines of 53 characters with CR LF; an export of
// the name "Al" with its ten bytes.
std::string games_highscores() {
    // One line is 5 + 25 + 2 + 9 + 1 + 10 + 1 = 53 characters, 55 with CR LF, so ten lines make
    // 550 bytes. The reinstallation test checks that size before it relies on this text, because a
    // file of another length is not taken over.
    std::string bytes;
    for (int i = 0; i < 10; ++i)
        bytes += "Alice" + std::string(25, ' ') + "  " + std::string(9, ' ') + "1" + std::string(10, ' ') + "5\r\n";
    return bytes;
}
// The length 10 is given because the bytes contain zeros; without it the string would end at the
// first one. With the six characters in front the export has 16 bytes.
const std::string games_export = std::string("065109") + std::string("\0\x01\0\x0a\x01\x03\x15\x01\x05\0", 10);

// Runs a removal without dialogs: the first callback answers true so that it goes ahead, and the
// other two drop the progress and the messages.
void remove_quietly() {
    remove_installation({[] { return true; }, [](int, int) {}, [](const std::string&, const std::string&) {}});
}

// The hidden entries of a directory.
Names hidden_in(const fs::path& dir) {
    Names names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().front() == '.')
            names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to let the tests
    // compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The positions show the weight of each file. The program takes 103 (34 to 137), the German help
// 31, the English help 32, Setup.exe 45 and the readme 5. The range follows the choice of help
// files: 199 with the German one, and 32 more, 231, when the English one is added.
TEST(setup_installation, InstallsTheFilesOfTheLanguageWithItsRangeAndPositions) {
    struct Case {
        const char* what;
        bool german;
        bool both;
        Names files;
        int range;
        Positions positions;
        const char* language;
    };
    const Case cases[] = {
        {"German, both help files", true, true,
         {"Kreisla.exe", "Kreisla.hlp", "Readme.txt", "Setup.exe", "Whirlytiles.hlp"}, 231,
         {2, 4, 6, 8, 12, 14, 34, 137, 168, 200, 245, 250}, "Deutsch"},
        {"English, English help only", false, false,
         {"Readme.txt", "Setup.exe", "Whirlytiles.exe", "Whirlytiles.hlp"}, 200,
         {2, 4, 6, 8, 12, 14, 34, 137, 169, 214, 219}, "English"},
        {"German, German help only", true, false, {"Kreisla.exe", "Kreisla.hlp", "Readme.txt", "Setup.exe"}, 199,
         {2, 4, 6, 8, 12, 14, 34, 137, 168, 213, 218}, "Deutsch"},
    };
    for (const Case& c : cases) {
        SetupFixture f;
        ASSERT_TRUE(f.install(c.german, c.both)) << c.what;
        EXPECT_EQ(f.installed(), c.files) << c.what;
        // Comparing with a list of one element also checks that the range is announced just once
        // in an installation.
        EXPECT_EQ(f.ranges, std::vector<int>{c.range}) << c.what;
        EXPECT_EQ(f.positions, c.positions) << c.what;
        EXPECT_TRUE(f.warnings.empty()) << c.what;

        EXPECT_EQ(registry_value(user, settings_key_path, "DataPath"), f.target.string()) << c.what;
        EXPECT_EQ(registry_value(user, settings_key_path, "Language"), c.language) << c.what;
        EXPECT_EQ(registry_value(user, settings_key_path, "Options"), "00001,00003,00021,00001,00005");
        EXPECT_EQ(registry_value(user, settings_key_path, "LastPos"), "00010,00010,00400,00476");
        EXPECT_TRUE(registry_key_exists(machine, version_key_path)) << c.what;
        EXPECT_TRUE(game_is_installed()) << c.what;
    }
}

TEST(setup_installation, CopiesAreWholeAndTheProgramsStayRunnable) {
    SetupFixture f;
    ASSERT_TRUE(f.install(true, true));
    EXPECT_EQ(read_bytes(f.target / "Kreisla.exe"), "game program");
    EXPECT_EQ(read_bytes(f.target / "Whirlytiles.hlp"), "help");
    for (const char* program : {"Kreisla.exe", "Setup.exe"})
        EXPECT_NE(fs::status(f.target / program).permissions() & fs::perms::owner_exec, fs::perms::none) << program;
    // The readme is the counterpart to the two programs above: the execute bit must reach them
    // without being given to every file that is copied.
    EXPECT_EQ(fs::status(f.target / "Readme.txt").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(setup_state.install_dir, f.target.string() + "/") << "links are made from the directory with its slash";
}

TEST(setup_installation, ReinstallationResetsTheGamesSettingsAndRenewsTheVersionKey) {
    SetupFixture f;
    // The settings of an earlier game are planted before the installation. It must overwrite them,
    // unlike an update, which keeps them.
    RegistryKey key;
    ASSERT_TRUE(registry_create_key(user, settings_key_path, key));
    registry_write_string(key, "Options", "00003,00018,00041,00005,00010");
    registry_write_string(key, "DataPath", "/old/place/");
    // A subkey below the version key shows whether that key is really renewed. Merely opening the
    // existing key or writing into it would leave Leftover in place.
    ASSERT_TRUE(registry_create_key(machine, std::string(version_key_path) + "\\Leftover", key));

    ASSERT_TRUE(f.install(false, false));
    EXPECT_EQ(registry_value(user, settings_key_path, "Options"), "00001,00003,00021,00001,00005");
    EXPECT_EQ(registry_value(user, settings_key_path, "DataPath"), f.target.string());
    EXPECT_TRUE(registry_key_exists(machine, version_key_path));
    EXPECT_FALSE(registry_key_exists(machine, std::string(version_key_path) + "\\Leftover"));
}

// Any name the installation would write, or a later removal would delete, in any case: the
// installation stops before it writes anything, so nothing of the user's is overwritten now or
// deleted later, and the next start installs anew.
TEST(setup_installation, AUsersFileOfAnyCaseStopsItBeforeAnythingIsWritten) {
    // The list is wider than what a German installation without the English help writes. The
    // English names count too, as do the .GID and highs files, which the installation does not
    // write itself but a later removal would delete.
    const char* names[] = {"Readme.txt", "README.TXT", "readme.txt", "Kreisla.exe", "KREISLA.EXE", "whirlytiles.exe",
                           "Kreisla.hlp", "WHIRLYTILES.HLP", "Setup.exe", "setup.exe", "Kreisla.GID",
                           "whirlytiles.gid", "Highs.KLA", "highs.exp"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        SetupFixture f;
        write_bytes(f.target / name, "the user's own");
        EXPECT_FALSE(f.install(true, false));
        EXPECT_EQ(f.warnings, (std::vector<std::pair<int, int>>{{IDS_ABORTED, IDS_FILES_EXIST}}));
        EXPECT_EQ(f.installed(), Names{name});
        EXPECT_EQ(read_bytes(f.target / name), "the user's own");
        // No progress was reported, so the check comes before the first step. Together with the
        // two checks below it shows that the registry was not touched either.
        EXPECT_TRUE(f.positions.empty());
        EXPECT_FALSE(game_is_installed());
        // registry_value answers "<no key>" when the key itself is missing and "<absent>" when
        // only the value is. The first is expected here, since not even the settings key may have
        // been made.
        EXPECT_EQ(registry_value(user, settings_key_path, "Language"), "<no key>");
    }
    SetupFixture f;
    fs::create_directory(f.target / "Kreisla.exe");
    EXPECT_FALSE(f.install(true, false)) << "a directory in a file's place counts as existing";
    EXPECT_EQ(f.warnings, (std::vector<std::pair<int, int>>{{IDS_ABORTED, IDS_FILES_EXIST}}));
}

TEST(setup_installation, AFailedCopyStopsWithItsMessage) {
    struct Case {
        const char* what;
        bool remove_target_dir;
        const char* missing_source;
        int last_position;
        Names left;
    };
    // The last position tells which copy failed, as it is reported before that copy starts: 34 for
    // the program, 137 for the German help, 245 for the readme. The files copied before it stay in
    // the target, which is why the last case leaves four.
    const Case cases[] = {
        {"target directory never created", true, nullptr, 34, {}},
        {"German help missing from the distribution", false, "d2", 137, {"Kreisla.exe"}},
        {"readme missing from the distribution", false, "README.TXT", 245,
         {"Kreisla.exe", "Kreisla.hlp", "Setup.exe", "Whirlytiles.hlp"}},
    };
    for (const Case& c : cases) {
        SetupFixture f;
        if (c.remove_target_dir)
            fs::remove(f.target);
        if (c.missing_source)
            fs::remove(f.dist / c.missing_source);
        EXPECT_FALSE(f.install(true, true)) << c.what;
        EXPECT_EQ(f.warnings, (std::vector<std::pair<int, int>>{{IDS_COPY_FAILED, IDS_COPY_FAILED_CAPTION}})) << c.what;
        EXPECT_EQ(f.positions.back(), c.last_position) << c.what;
        // The first case has removed the target, so there is no directory to list.
        if (!c.remove_target_dir) {
            EXPECT_EQ(f.installed(), c.left) << c.what;
        }
        // The keys are written before the files are copied, so a failed copy still counts as an
        // installation. That is the difference from a refusal over existing files, which leaves no
        // key behind.
        EXPECT_TRUE(game_is_installed()) << c.what;
    }
}

// A setup started where there is no distribution (no game program to install) stops with the
// copy message before it writes anything: the settings a game of the user's keeps in the same
// key stay as they are.
TEST(setup_installation, WithoutTheGameProgramNothingIsWritten) {
    SetupFixture f;
    RegistryKey key;
    ASSERT_TRUE(registry_create_key(user, settings_key_path, key));
    registry_write_string(key, "Options", "00002,00010,00031,00003,00008");
    // d1 is the game program in the distribution. Other files missing from it are noticed only
    // when their turn to be copied comes; this one is looked for before any step, so no position
    // is reported.
    fs::remove(f.dist / "d1");
    EXPECT_FALSE(f.install(true, true));
    EXPECT_EQ(f.warnings, (std::vector<std::pair<int, int>>{{IDS_COPY_FAILED, IDS_COPY_FAILED_CAPTION}}));
    EXPECT_TRUE(f.positions.empty());
    EXPECT_FALSE(game_is_installed());
    EXPECT_EQ(registry_value(user, settings_key_path, "Options"), "00002,00010,00031,00003,00008");
    // The key exists because the test made it, hence "<absent>" and not "<no key>": the setup has
    // added nothing to it.
    EXPECT_EQ(registry_value(user, settings_key_path, "DataPath"), "<absent>");
    EXPECT_TRUE(f.installed().empty());
}

TEST(setup_update, KeepsTheSettingsAndRenewsOnlyTheHelpFilesThatWereInstalled) {
    SetupFixture f;
    ASSERT_TRUE(f.install(true, false));
    RegistryKey key;
    ASSERT_TRUE(registry_open_key(user, settings_key_path, key));
    // These values differ from the ones an installation writes, so an update that reset the
    // settings would be seen below.
    registry_write_string(key, "Options", "00002,00010,00031,00003,00008");
    registry_write_string(key, "LastPos", "-0004,00020,00300,00400");
    write_bytes(f.target / "HIGHS.kla", "scores");
    f.write_dist("d1", "game program 1.1", 0755);
    f.write_dist("d2", "Hilfe 1.1", 0644);

    ASSERT_TRUE(f.update(true));
    EXPECT_EQ(f.ranges, std::vector<int>{199});
    EXPECT_EQ(f.positions, (Positions{2, 22, 125, 156, 188, 233, 238}));
    EXPECT_TRUE(f.warnings.empty());
    // The distribution has the English help as well, but it was not installed, so the update must
    // not add it. The scores keep their name and its case.
    EXPECT_EQ(f.installed(), (Names{"HIGHS.kla", "Kreisla.exe", "Kreisla.hlp", "Readme.txt", "Setup.exe"}));
    EXPECT_EQ(read_bytes(f.target / "Kreisla.exe"), "game program 1.1");
    EXPECT_NE(fs::status(f.target / "Kreisla.exe").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(read_bytes(f.target / "Kreisla.hlp"), "Hilfe 1.1");
    EXPECT_EQ(registry_value(user, settings_key_path, "Options"), "00002,00010,00031,00003,00008");
    EXPECT_EQ(registry_value(user, settings_key_path, "LastPos"), "-0004,00020,00300,00400");
    EXPECT_EQ(registry_value(user, settings_key_path, "Language"), "Deutsch");
    EXPECT_EQ(registry_value(user, settings_key_path, "DataPath"), f.target.string());
}

TEST(setup_update, ALanguageSwitchedInTheGameInstallsTheProgramUnderItsOtherName) {
    SetupFixture f;
    ASSERT_TRUE(f.install(true, true));
    // The installation was German; false stands for English. The English program is added and the
    // German one stays, since an update replaces files and does not clear away the other
    // language's program.
    ASSERT_TRUE(f.update(false));
    EXPECT_EQ(f.ranges, std::vector<int>{200});
    EXPECT_EQ(f.installed(),
              (Names{"Kreisla.exe", "Kreisla.hlp", "Readme.txt", "Setup.exe", "Whirlytiles.exe", "Whirlytiles.hlp"}));
}

TEST(setup_update, AMissingOrBrokenDistributionLeavesTheInstalledFilesWhole) {
    SetupFixture f;
    ASSERT_TRUE(f.install(true, false));
    fs::create_directory(f.home.root / "elsewhere");
    // The source is redirected after the installation, to an empty directory, so the update finds
    // nothing to copy. Position 22 is the last one before the program's copy; the program must
    // still have its old content after the failure.
    setup_state.source_dir = (f.home.root / "elsewhere").string() + "/";
    EXPECT_FALSE(f.update(true));
    EXPECT_EQ(f.warnings, (std::vector<std::pair<int, int>>{{IDS_COPY_FAILED, IDS_COPY_FAILED_CAPTION}}));
    EXPECT_EQ(f.positions.back(), 22);
    EXPECT_EQ(read_bytes(f.target / "Kreisla.exe"), "game program") << "the installed game survives";
    EXPECT_TRUE(game_is_installed());
}

TEST(setup_update, ADirectoryWithContentsInAFilesPlaceIsNeverEmptied) {
    SetupFixture f;
    ASSERT_TRUE(f.install(true, false));
    fs::remove(f.target / "Kreisla.hlp");
    // The help file's place is taken by a directory with a file and a subdirectory in it.
    // Replacing it would mean deleting what the user put there, so the update has to fail at the
    // help file, position 125, and leave the contents alone.
    fs::create_directories(f.target / "Kreisla.hlp" / "notes");
    write_bytes(f.target / "Kreisla.hlp" / "mine.txt", "keep");
    EXPECT_FALSE(f.update(true));
    EXPECT_EQ(f.warnings, (std::vector<std::pair<int, int>>{{IDS_COPY_FAILED, IDS_COPY_FAILED_CAPTION}}));
    EXPECT_EQ(read_bytes(f.target / "Kreisla.hlp" / "mine.txt"), "keep");
    EXPECT_EQ(f.positions.back(), 125);
}

TEST(setup_update, StopsWhenTheInstallationCannotBeFound) {
    struct Case {
        const char* what;
        bool drop_settings_key;
        const char* data_path;  // nullptr: value absent
        std::pair<int, int> warning;
        bool still_installed;
    };
    // The three faulty DataPath cases share a warning and leave the installation registered.
    // Without the settings key the update also gives up the registration, so the game no longer
    // counts as installed afterwards.
    const Case cases[] = {
        {"settings key gone", true, nullptr, {IDS_RESTART_SETUP, IDS_NO_PREVIOUS}, false},
        {"DataPath absent", false, nullptr, {IDS_PATH_UNKNOWN, IDS_ATTENTION}, true},
        {"DataPath relative", false, "Spiele/Kreisla", {IDS_PATH_UNKNOWN, IDS_ATTENTION}, true},
        {"DataPath empty", false, "", {IDS_PATH_UNKNOWN, IDS_ATTENTION}, true},
    };
    for (const Case& c : cases) {
        SetupFixture f;
        ASSERT_TRUE(f.install(true, false));
        RegistryKey key;
        ASSERT_TRUE(registry_open_key(user, settings_key_path, key));
        // nullptr in data_path means that the value is deleted, while "" is stored as an empty
        // text. Both must stop the update, but they are different states of the registry.
        if (c.drop_settings_key)
            registry_delete_key(user, settings_key_path);
        else if (c.data_path)
            registry_write_string(key, "DataPath", c.data_path);
        else
            registry_delete_value(key, "DataPath");

        EXPECT_FALSE(f.update(true)) << c.what;
        EXPECT_EQ(f.warnings, (std::vector<std::pair<int, int>>{c.warning})) << c.what;
        // The update stops after its first position, before it touches a file, so the program is
        // still the old one in all four cases.
        EXPECT_EQ(f.positions, Positions{2}) << c.what;
        EXPECT_EQ(game_is_installed(), c.still_installed) << c.what;
        EXPECT_EQ(read_bytes(f.target / "Kreisla.exe"), "game program") << c.what;
    }
}

// Names compare without regard to case: in the distribution, and in an installation whose
// files the user renamed; an update replaces those files under their names and adds no second.
TEST(setup_update, FindsEveryFileInWhateverCaseItHas) {
    SetupFixture f;
    // The names in the distribution change their case, but the installed files must still get the
    // usual spelling, Readme.txt and Setup.exe.
    fs::rename(f.dist / "README.TXT", f.dist / "readme.txt");
    fs::rename(f.dist / "Setup.exe", f.dist / "SETUP.EXE");
    ASSERT_TRUE(f.install(true, false));
    EXPECT_EQ(read_bytes(f.target / "Readme.txt"), "readme");
    EXPECT_EQ(read_bytes(f.target / "Setup.exe"), "setup program");

    fs::rename(f.target / "Kreisla.exe", f.target / "KREISLA.EXE");
    fs::rename(f.target / "Kreisla.hlp", f.target / "kreisla.HLP");
    // This name only begins like the English help file. It must neither be overwritten nor make
    // the update believe that the English help is installed and needs renewing.
    write_bytes(f.target / "whirlytiles.hlp.txt", "the user's notes");
    f.write_dist("d1", "game program 1.1", 0755);
    f.write_dist("d2", "Hilfe 1.1", 0644);
    ASSERT_TRUE(f.update(true));
    // The order is by bytes, capitals before small letters, so kreisla.HLP comes after Setup.exe.
    // A second Kreisla.exe or Kreisla.hlp would show up as an extra entry.
    EXPECT_EQ(f.installed(), (Names{"KREISLA.EXE", "Readme.txt", "Setup.exe", "kreisla.HLP", "whirlytiles.hlp.txt"}));
    EXPECT_EQ(read_bytes(f.target / "KREISLA.EXE"), "game program 1.1");
    EXPECT_EQ(read_bytes(f.target / "kreisla.HLP"), "Hilfe 1.1");
    EXPECT_EQ(read_bytes(f.target / "whirlytiles.hlp.txt"), "the user's notes");
}

// A removal leaves the setup program (it may be the one running) and, when the game ran
// meanwhile, the player's results: installing into that directory again takes them over. A file
// of the same name that is not what the setup or the game left still stops the installation.
TEST(setup_installation, AReinstallationTakesOverWhatARemovalLeft) {
    ASSERT_EQ(games_highscores().size(), 550u);
    SetupFixture f;
    ASSERT_TRUE(f.install(true, true));
    remove_quietly();
    ASSERT_EQ(f.installed(), Names{"Setup.exe"});
    // The result files are written after the removal, since a removal deletes them along with the
    // game. This is the state left by a game that was still running and saved when it ended.
    write_bytes(f.target / "highs.kla", games_highscores());  // the game, still running, ends
    write_bytes(f.target / "highs.exp", games_export);
    // The installation is in English now although the earlier one was German: what is taken over
    // does not depend on the language.
    EXPECT_TRUE(f.install(false, false));
    EXPECT_TRUE(f.warnings.empty());
    EXPECT_EQ(f.installed(), (Names{"Readme.txt", "Setup.exe", "Whirlytiles.exe", "Whirlytiles.hlp", "highs.exp", "highs.kla"}));
    EXPECT_EQ(read_bytes(f.target / "highs.kla"), games_highscores()) << "the player's results stay";
    EXPECT_NE(fs::status(f.target / "Setup.exe").permissions() & fs::perms::owner_exec, fs::perms::none);

    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
    };
    // Each entry misses in one respect. The setup program has other contents, the highscores are
    // one byte too long at 551, or they have the right bytes under a name the game does not use.
    // The export starts with the right six characters but goes on differently.
    const Case blocked[] = {
        {"another setup program", "Setup.exe", "setup program 0.9"},
        {"a highscore file of another length", "highs.kla", games_highscores() + "x"},
        {"highscores in another case", "HIGHS.KLA", games_highscores()},
        {"an export that is none", "highs.exp", "065109 and more"},
    };
    for (const Case& c : blocked) {
        SCOPED_TRACE(c.what);
        SetupFixture g;
        write_bytes(g.target / c.name, c.bytes);
        EXPECT_FALSE(g.install(true, true));
        EXPECT_EQ(g.warnings, (std::vector<std::pair<int, int>>{{IDS_ABORTED, IDS_FILES_EXIST}}));
        EXPECT_EQ(read_bytes(g.target / c.name), c.bytes);
    }
    SetupFixture g;
    // The link leads to the very same bytes, so comparing contents alone would accept it. Copying
    // over it could also write into the distribution.
    fs::create_symlink(g.dist / "Setup.exe", g.target / "Setup.exe");
    EXPECT_FALSE(g.install(true, true)) << "a link in the setup program's place is no copy of it";
}

// A setup killed in the middle of an update leaves its hidden copies: the next update and the
// removal clear those of a process that is gone, put back an old file that was moved aside, and
// touch nothing else.
TEST(setup_update, ClearsTheCopiesOfAnUpdateThatWasKilled) {
    SetupFixture f;
    ASSERT_TRUE(f.install(true, true));
    // Stages copies and dies before it puts them in place; returns its process id.
    const auto killed_update = [&f](bool move_help_aside) {
        // A real child process is used because the names of the hidden copies contain the id of
        // the process that made them. Once the child has ended, that id belongs to nobody.
        const pid_t child = fork();
        if (child == 0) {
            std::vector<StagedCopy> staged;
            file_copy_stage((f.dist / "d1").string(), (f.target / "Kreisla.exe").string(), CopySource::program, staged);
            file_copy_stage((f.dist / "README.TXT").string(), (f.target / "Readme.txt").string(), CopySource::any_file,
                            staged);
            if (move_help_aside)
                std::rename((f.target / "Kreisla.hlp").c_str(),
                            (f.target / (".Kreisla.hlp." + std::to_string(getpid()) + "-Ab12Cd.old0")).c_str());
            // _exit ends the child without running destructors or exit handlers. A normal return
            // would go on with the test in the child, and the copied fixture would clean up the
            // directory the parent still needs.
            _exit(0);
        }
        int status = 0;
        // Waiting also releases the child's id. Until then the ended child would remain as a
        // zombie and its id would still be in use.
        waitpid(child, &status, 0);
        return child;
    };
    const pid_t gone = killed_update(true);
    const std::string dead = std::to_string(gone);
    // Two staged copies, of the program and the readme, and the help file that was moved aside.
    ASSERT_EQ(hidden_in(f.target).size(), 3u);
    ASSERT_FALSE(fs::exists(f.target / "Kreisla.hlp"));
    // Names the sweep must leave: a live process's copy, the user's own hidden files.
    const Names kept = {".Kreisla.exe.1-Zz9Yy8", ".Kreisla.exe." + dead + "-abc", ".notes.txt." + dead + "-abcdef"};
    for (const auto& name : kept)
        write_bytes(f.target / name, "keep");

    f.write_dist("d2", "Hilfe 1.1", 0644);
    // The old help file has to be put back before the update looks at which help files are
    // installed. Otherwise the German one would seem not to be installed, and it would be neither
    // restored nor renewed.
    EXPECT_TRUE(f.update(true));
    EXPECT_EQ(hidden_in(f.target), (Names{kept[0], kept[1], kept[2]}));
    EXPECT_EQ(read_bytes(f.target / "Kreisla.hlp"), "Hilfe 1.1") << "put back, then renewed";

    killed_update(false);
    // The three kept names and two new copies; this time no file was moved aside. The removal must
    // clear the two and leave the three, just as the update did.
    ASSERT_EQ(hidden_in(f.target).size(), 5u);
    remove_quietly();
    EXPECT_EQ(hidden_in(f.target), (Names{kept[0], kept[1], kept[2]}));
}
