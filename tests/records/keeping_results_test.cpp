// Results that must survive: two copies of the game writing one highscore file (a lock held for
// seconds, a lock that cannot be had), links planted by another user, another user's file,
// placeholders of a short file, a data directory whose name is no UTF-8, a save that failed once.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/files/file_lock.h"
#include "records/export_file.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "tests/support/fault_injection.h"
#include "tests/support/highscore_table.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

struct Home {
    TempHome home;
    BoxCatcher boxes;
    explicit Home(int german = 0) {
        settings = Settings{};
        settings.data_path = home.work.string();
        settings.german = german;
    }
    fs::path file() const { return home.work / "highs.kla"; }
};

// What one running copy of the game holds in memory.
struct Copy {
    HighscoreTable table;
    std::vector<HighscoreEntry> unsaved;
};

Copy started_copy() {
    load_highscores();
    return Copy{highscores, unsaved_results};
}

// Runs f as the given copy, and keeps what it changed there.
template <typename F>
auto as_copy(Copy& copy, F f) {
    highscores = copy.table;
    unsaved_results = copy.unsaved;
    const auto result = f();
    copy = Copy{highscores, unsaved_results};
    return result;
}

std::string trimmed_name(const HighscoreName& name) {
    std::string s(name.data(), highscore_name_length);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The names in the file, rank 1 first. The file must be ten sorted lines in the exact bytes
// the game writes.
std::vector<std::string> names_in_file(const fs::path& file) {
    const std::string bytes = read_bytes(file);
    const std::vector<HighscoreEntry> rows = parse_highscore_lines(bytes);
    HighscoreTable table{};
    EXPECT_EQ(rows.size(), 10u);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < rows.size() && i < 10; ++i) {
        table.names[i] = rows[i].name;
        table.scores[i] = rows[i].score;
        table.levels[i] = rows[i].level;
        names.push_back(trimmed_name(rows[i].name));
        if (i > 0) {
            EXPECT_GE(rows[i - 1].score, rows[i].score) << "sorted at rank " << i + 1;
        }
    }
    EXPECT_EQ(highscore_file_bytes(table), bytes) << "the exact bytes of the format";
    return names;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct stat stat_of(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st;
}

}  // namespace

// Each copy reads the file at its start; whichever saves last must not erase the other's result,
// and a copy that entered nothing leaves the file alone, byte for byte and not even rewritten.
TEST(records_keeping_results, TwoCopiesKeepEachOthersResults) {
    for (const bool anna_first : {true, false}) {
        SCOPED_TRACE(anna_first ? "Anna's copy saves first" : "Bert's copy saves first");
        Home h;
        ASSERT_TRUE(save_highscores());  // the file as a first start leaves it
        Copy anna = started_copy(), bert = started_copy(), idle = started_copy();
        const auto enter = [](Copy& copy, const char* name, int score) {
            return as_copy(copy, [&] { return insert_result(name, score, 2) && save_highscores(); });
        };
        if (anna_first) {
            ASSERT_TRUE(enter(anna, "Anna", 700));
            ASSERT_TRUE(enter(bert, "Bert", 5000));
        } else {
            ASSERT_TRUE(enter(bert, "Bert", 5000));
            ASSERT_TRUE(enter(anna, "Anna", 700));
        }
        const std::vector<std::string> names = names_in_file(h.file());
        EXPECT_TRUE(contains(names, "Anna"));
        EXPECT_TRUE(contains(names, "Bert"));
        EXPECT_EQ(names[0], "Bert");
        const Copy& last = anna_first ? bert : anna;
        EXPECT_EQ(highscore_file_bytes(last.table), read_bytes(h.file())) << "the last saver shows the file's table";

        const std::string bytes = read_bytes(h.file());
        const struct stat before = stat_of(h.file());
        EXPECT_TRUE(as_copy(idle, [] { return save_highscores(); }));
        const struct stat after = stat_of(h.file());
        EXPECT_EQ(read_bytes(h.file()), bytes);
        EXPECT_EQ(after.st_ino, before.st_ino) << "not rewritten";
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_TRUE(shown_messages.empty());
    }
}

// A hand-edited file (three lines, odd bytes) stays exactly as it is when nothing was entered.
TEST(records_keeping_results, ACopyThatEnteredNothingLeavesAnOddFileAsItIs) {
    Home h;
    const std::string odd = "Edited by hand\r\n  00000000000000000100007 and more\n\xEF\xBB\xBF";
    write_bytes(h.file(), odd);
    load_highscores();
    EXPECT_TRUE(save_highscores());
    EXPECT_EQ(read_bytes(h.file()), odd);
}

// While another copy holds the lock and rewrites the file, a save waits for it and then enters
// its result into what that copy wrote: for milliseconds, and for seconds on a slow disk (past
// the plain wait, as long as the holder runs; the waits are shortened here, a plain wait of
// 100 ms and a hold of 800 ms standing for seconds).
TEST(records_keeping_results, ASaveWaitsForAnotherCopyThatIsWritingTheFile) {
    for (const bool past_the_plain_wait : {false, true}) {
        const int hold_ms = past_the_plain_wait ? 800 : 300;
        SCOPED_TRACE("held for " + std::to_string(hold_ms) + " ms");
        std::optional<ShortLockWaits> short_waits;
        if (past_the_plain_wait)
            short_waits.emplace(100, 10000);
        Home h;
        load_highscores();
        ASSERT_TRUE(save_highscores());
        load_highscores();
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t other = ::fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            DirectoryLock lock;
            const bool locked = lock_directory(h.home.work.string(), 1000, lock);
            const char byte = locked ? '1' : '0';
            (void)!::write(ready[1], &byte, 1);
            ::usleep(static_cast<useconds_t>(hold_ms) * 1000);
            // The other copy's save, as it reaches the disk while it holds the lock.
            HighscoreTable theirs = highscores;
            enter_result(theirs, HighscoreEntry{make_highscore_name("Other"), 9000, 4});
            write_bytes(h.file(), highscore_file_bytes(theirs));
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ASSERT_EQ(byte, '1') << "the other copy got the lock";
        ASSERT_TRUE(insert_result("Mine", 800, 1));
        EXPECT_TRUE(save_highscores());
        int status = 0;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        ::close(ready[0]);
        ::close(ready[1]);
        const std::vector<std::string> names = names_in_file(h.file());
        EXPECT_TRUE(contains(names, "Other"));
        EXPECT_TRUE(contains(names, "Mine"));
        EXPECT_TRUE(shown_messages.empty());
    }
}

// A holder that does not work (stopped here) keeps the lock past the wait: the save does not
// replace the file without it. The result stays unsaved without a warning, the next save puts
// it in, and only a shut-down that still cannot save it warns. (The plain wait is shortened
// here; the long one for a working holder stays as it is and must not be taken.)
TEST(records_keeping_results, ALockThatCannotBeHadKeepsTheResultForALaterSave) {
    const ShortLockWaits short_waits(200, 20000);
    Home h;
    load_highscores();
    ASSERT_TRUE(save_highscores());
    const std::string before = read_bytes(h.file());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        DirectoryLock lock;
        const char byte = lock_directory(h.home.work.string(), 1000, lock) ? '1' : '0';
        (void)!::write(ready[1], &byte, 1);
        // A process group left without its parent's group gets SIGHUP and SIGCONT for a stopped
        // member: it stops again.
        ::signal(SIGHUP, SIG_IGN);
        for (;;)
            ::raise(SIGSTOP);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, '1');
    ::close(ready[0]);
    ::close(ready[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
    ASSERT_TRUE(WIFSTOPPED(status));

    ASSERT_TRUE(insert_result("Anna", 3000, 2));
    EXPECT_EQ(save_highscores_now(), HighscoreSave::busy);
    EXPECT_FALSE(save_highscores());
    EXPECT_TRUE(shown_messages.empty()) << "no warning while a later save may still succeed";
    EXPECT_EQ(read_bytes(h.file()), before) << "not replaced without the lock";
    EXPECT_EQ(unsaved_results.size(), 1u);
    EXPECT_FALSE(save_highscores_at_exit());
    ASSERT_EQ(shown_messages.size(), 1u) << "unsaved at the end: the warning";
    EXPECT_EQ(shown_messages[0].text, "File error: Highscores could not be written !");

    ::kill(holder, SIGKILL);
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(save_highscores_at_exit());
    EXPECT_EQ(names_in_file(h.file())[0], "Anna");
}

// A file with missing lines, loaded in German: the save that enters a result after a switch to
// English fills the missing lines with the placeholders as they were made, in German.
TEST(records_keeping_results, PlaceholdersKeepTheirLanguageThroughTheMerge) {
    Home h(1);
    std::string three;
    for (const char* name : {"Anna", "Bert", "Carl"})
        three += std::string(name) + std::string(26, ' ') + "00000000000000005000002\r\n";
    write_bytes(h.file(), three);
    load_highscores();
    settings.german = 0;
    ASSERT_TRUE(insert_result("Dora", 700, 1));
    ASSERT_TRUE(save_highscores());
    const std::vector<std::string> names = names_in_file(h.file());
    for (const std::string& name : names)
        EXPECT_NE(name, "Not used");
    EXPECT_EQ(std::count(names.begin(), names.end(), "Noch nicht belegt"), 6) << "seven made, one dropped";
    EXPECT_TRUE(contains(names, "Dora"));
}

// Two copies that run at once, each saving after every result as the game does: all ten
// results are in the file afterwards.
TEST(records_keeping_results, TwoCopiesSavingAtOnceLoseNothing) {
    Home h;
    std::vector<pid_t> copies;
    for (int copy = 0; copy < 2; ++copy) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            load_highscores();
            bool ok = true;
            for (int i = 0; i < 5; ++i) {
                const std::string name = "Copy " + std::to_string(copy) + " game " + std::to_string(i);
                ok = insert_result(name, 10000 + 10 * i + copy, 1) && save_highscores_quietly() && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        copies.push_back(pid);
    }
    for (pid_t pid : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<std::string> names = names_in_file(h.file());
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(contains(names, "Copy " + std::to_string(copy) + " game " + std::to_string(i)));
}

// A save that failed keeps the results for the next one (the shut-down's), and the quiet save
// for a shut-down without a display never shows a box.
TEST(records_keeping_results, AFailedSaveKeepsTheResultsForTheNextSave) {
    Home h;
    load_highscores();
    fs::create_directory(h.file());
    ASSERT_TRUE(insert_result("Anna", 3000, 2));
    EXPECT_FALSE(save_highscores_quietly());
    EXPECT_TRUE(shown_messages.empty());
    EXPECT_FALSE(save_highscores());
    EXPECT_EQ(shown_messages.size(), 1u);
    fs::remove(h.file());
    EXPECT_TRUE(save_highscores_quietly());
    EXPECT_EQ(names_in_file(h.file())[0], "Anna");
}

// Links at the game's two file names: the player's own is written through, one that another user
// planted is refused with the warning, and the file it points to stays as it was.
TEST(records_keeping_results, LinksPlantedByAnotherUserAreNotWrittenThrough) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    for (const char* name : {"highs.kla", "highs.exp"}) {
        for (const bool planted : {false, true}) {
            SCOPED_TRACE(std::string(name) + (planted ? ", another user's link" : ", the player's link"));
            Home h;
            const fs::path target = h.home.root / "target";
            write_bytes(target, "kept");
            fs::create_symlink(target, h.home.work / name);
            if (planted) {
                ASSERT_EQ(::lchown((h.home.work / name).c_str(), 65534, 65534), 0);
            }
            load_highscores();
            const bool scores = std::string(name) == "highs.kla";
            const bool written = scores ? insert_result("Anna", 3000, 2) && save_highscores()
                                        : write_export_file("Anna", 3000, 2);
            EXPECT_EQ(written, !planted);
            EXPECT_EQ(read_bytes(target) == "kept", planted);
            EXPECT_EQ(shown_messages.size(), planted && scores ? 1u : 0u);
            if (planted && scores) {
                EXPECT_EQ(shown_messages[0].text, "File error: Highscores could not be written !");
            }
            EXPECT_TRUE(fs::is_symlink(h.home.work / name));
        }
    }
}

// Another user's file that the player may write, in the player's own directory, is written
// and stays that user's, with its mode (and an exit with nothing entered shows nothing); the
// same in a world-writable sticky directory, where it may have been put for the player to write
// over, is refused.
TEST(records_keeping_results, AnotherUsersFileIsWrittenWhereThePermissionsAllow) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    for (const bool sticky : {false, true}) {
        SCOPED_TRACE(sticky ? "a world-writable sticky directory" : "the player's own directory");
        Home h;
        if (sticky) {
            fs::permissions(h.home.work, fs::perms(01777));
        }
        load_highscores();
        ASSERT_TRUE(save_highscores());
        ASSERT_EQ(::chown(h.file().c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(h.file().c_str(), 0666), 0);
        load_highscores();
        EXPECT_TRUE(save_highscores_at_exit()) << "nothing entered, nothing to write";
        EXPECT_TRUE(shown_messages.empty());
        ASSERT_TRUE(insert_result("Anna", 3000, 2));
        EXPECT_EQ(save_highscores_at_exit(), !sticky);
        EXPECT_EQ(contains(names_in_file(h.file()), "Anna"), !sticky);
        EXPECT_EQ(shown_messages.size(), sticky ? 1u : 0u);
        EXPECT_EQ(stat_of(h.file()).st_uid, 65534u) << "the file stays its owner's";
        EXPECT_EQ(stat_of(h.file()).st_mode & 07777, 0666u);
    }
}

namespace {

// Runs f in a child process as another player of the machine (uid and gid 65534) and returns its
// exit code; -1 when it could not become that player.
template <typename F>
int as_another_player(F f) {
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        ::_exit(f());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 99)
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

// The highscore and export files that the players of a machine share: root's, mode 0666, in a
// folder the player may not write, or in a world-writable one without the sticky bit. The
// player's result enters the file among the rows already there, under the lock and without a
// new file beside it, and both files keep their owner and mode. A write that fails (past a
// file-size limit, as on a full disk) is reported as a failed save, keeps the result for the
// next save and leaves the file's rows.
TEST(records_keeping_results, FilesSharedByThePlayersOfAMachineTakeTheirResults) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a second player needs root";
    for (const mode_t folder : {0755, 0777}) {
        for (const bool full : {false, true}) {
            SCOPED_TRACE(std::string(folder == 0755 ? "a folder the player may not write" : "a world-writable folder") +
                         (full ? ", the write fails" : ""));
            Home h;
            fs::permissions(h.home.root, fs::perms(0711));
            const fs::path shared = h.home.root / "shared";
            fs::create_directory(shared);
            settings.data_path = shared.string();
            load_highscores();
            ASSERT_TRUE(insert_result("Owner", 9000, 5) && save_highscores());
            ASSERT_TRUE(write_export_file("Owner", 9000, 5));
            for (const char* name : {"highs.kla", "highs.exp"})
                ASSERT_EQ(::chmod((shared / name).c_str(), 0666), 0);
            ASSERT_EQ(::chmod(shared.c_str(), folder), 0);
            const std::string before = read_bytes(shared / "highs.kla");

            const int code = as_another_player([&] {
                DiskFull disk(DiskFullMethod::file_size_limit, shared);
                if (full && !disk.arm(20))  // below either file's size
                    return 8;
                load_highscores();
                if (!insert_result("Player", 5000, 3))
                    return 4;
                const HighscoreSave saved = save_highscores_now();
                const bool kept_for_later = unsaved_results.size() == 1;
                const bool exported = write_export_file("Player", 5000, 3);
                if (full)
                    return saved == HighscoreSave::failed && kept_for_later && !exported ? 0 : 1;
                return saved == HighscoreSave::saved && exported ? 0 : 1;
            });
            ASSERT_GE(code, 0) << "could not become another player";
            EXPECT_EQ(code, 0);
            const std::vector<std::string> names = names_in_file(shared / "highs.kla");
            EXPECT_TRUE(contains(names, "Owner"));
            EXPECT_EQ(contains(names, "Player"), !full);
            if (full) {
                EXPECT_EQ(read_bytes(shared / "highs.kla"), before);
            }
            EXPECT_EQ(read_bytes(shared / "highs.exp"), full ? export_file_bytes("Owner", 9000, 5) : export_file_bytes("Player", 5000, 3));
            for (const char* name : {"highs.kla", "highs.exp"}) {
                EXPECT_EQ(stat_of(shared / name).st_uid, 0u) << name;
                EXPECT_EQ(stat_of(shared / name).st_mode & 07777, 0666u) << name;
            }
            EXPECT_EQ(directory_names(shared), (std::vector<std::string>{"highs.exp", "highs.kla"}));
        }
    }
}

TEST(records_keeping_results, ADataDirectoryWhoseNameIsNoUtf8KeepsItsResults) {
    Home h;
    const std::string dir = h.home.work.string() + "/Spiele \xE4\xFF";
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    settings.data_path = dir;
    load_highscores();
    ASSERT_TRUE(insert_result("Anna", 3000, 2));
    EXPECT_TRUE(save_highscores());
    EXPECT_TRUE(write_export_file("Anna", 3000, 2));
    EXPECT_TRUE(shown_messages.empty());
    EXPECT_EQ(read_bytes(dir + "/highs.exp").size(), 23u);
    load_highscores();
    EXPECT_EQ(trimmed_name(highscores.names[0]), "Anna");
}
