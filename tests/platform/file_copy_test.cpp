// File copies: new copies whole with their run bit, replacements all or nothing.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_copy.h"
#include "platform/files/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// Tests copying, replacing, staging and deleting on real files in a temporary home. Files lays out
// a runnable program, a plain text and an empty target directory, and each copy test builds its
// own, so no state passes between tests. Sources come from home.work and targets go to target_dir,
// where a count of the entries shows whether a temporary or partial file was left. Staged copies
// share one vector: file_copy_stage adds to it, then file_copy_commit or file_copy_discard ends
// the set.
struct Files {
    // Must stay the first member: the paths below are initialised from it, and members are built
    // in order of declaration.
    TempHome home;
    fs::path program = home.work / "d1";
    fs::path text = home.work / "README.TXT";
    fs::path target_dir = home.root / "Kreisla";

    Files() {
        // The literal is split after \x7f because E is a hex digit and would be read into the
        // escape. The length of 18 (4 for the mark and ELF, 8 for " program", 1 for the zero, 5
        // for "bytes") keeps what follows the zero byte.
        write_bytes(program, std::string("\x7f" "ELF program\0bytes", 18));
        // Set explicitly, since the mode of a newly written file depends on the umask.
        fs::permissions(program, fs::perms(0755));
        write_bytes(text, "readme\r\n");
        fs::permissions(text, fs::perms(0644));
        fs::create_directory(target_dir);
    }
    std::string in_target(const char* name) const { return (target_dir / name).string(); }
};

fs::perms mode_of(const fs::path& p) { return fs::status(p).permissions(); }

// Counts direct entries only, but hidden files and dangling links too, so a leftover under any
// name changes the number.
std::size_t entries_in(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST(platform_file_copy, NewCopyKeepsBytesAndTheRunBit) {
    Files f;
    ASSERT_TRUE(file_copy_new(f.program.string(), f.in_target("Kreisla.exe")));
    ASSERT_TRUE(file_copy_new(f.text.string(), f.in_target("Readme.txt")));
    EXPECT_EQ(read_bytes(f.in_target("Kreisla.exe")), read_bytes(f.program));
    // 0755 has no write bit for group or others, so removing 022 changes nothing and the copy must
    // have exactly 0755.
    EXPECT_EQ(mode_of(f.in_target("Kreisla.exe")) & fs::perms(0777), fs::perms(0755) & ~fs::perms(022));
    EXPECT_EQ(mode_of(f.in_target("Readme.txt")) & fs::perms::owner_exec, fs::perms::none);
}

TEST(platform_file_copy, NewCopyRefusesATakenNameAndLeavesNoPartialFile) {
    Files f;
    write_bytes(f.in_target("taken"), "old");
    fs::create_directory(f.target_dir / "dir");
    // exists() follows links and would call this name free, yet the name is taken. Opening it for
    // writing without an exclusive create would make "nowhere".
    fs::create_symlink(f.target_dir / "nowhere", f.target_dir / "dangling");
    for (const char* name : {"taken", "dir", "dangling"})
        EXPECT_FALSE(file_copy_new(f.text.string(), f.in_target(name))) << name;
    EXPECT_EQ(read_bytes(f.in_target("taken")), "old");
    EXPECT_FALSE(fs::exists(f.target_dir / "nowhere")) << "a dangling link is not followed";

    EXPECT_FALSE(file_copy_new((f.home.work / "absent").string(), f.in_target("a")));
    EXPECT_FALSE(file_copy_new(f.home.work.string(), f.in_target("b"))) << "a directory is no source";
    EXPECT_FALSE(file_copy_new(f.text.string(), (f.home.root / "missing" / "c").string()));
    // The three are taken, dir and dangling. A partial a or b, or a temporary, would make a
    // fourth.
    EXPECT_EQ(entries_in(f.target_dir), 3u);
}

TEST(platform_file_copy, ReplaceSwapsTheTargetWholeOrNotAtAll) {
    Files f;
    write_bytes(f.in_target("Kreisla.exe"), "old program");
    ASSERT_TRUE(file_copy_replace(f.program.string(), f.in_target("Kreisla.exe")));
    EXPECT_EQ(read_bytes(f.in_target("Kreisla.exe")), read_bytes(f.program));
    EXPECT_NE(mode_of(f.in_target("Kreisla.exe")) & fs::perms::owner_exec, fs::perms::none);

    EXPECT_TRUE(file_copy_replace(f.text.string(), f.in_target("new"))) << "no target yet";

    write_bytes(f.in_target("kept"), "old");
    EXPECT_FALSE(file_copy_replace((f.home.work / "absent").string(), f.in_target("kept")));
    EXPECT_EQ(read_bytes(f.in_target("kept")), "old") << "a missing source leaves the old file whole";

    // The three are Kreisla.exe, new and kept; the failed replacement must not add one.
    EXPECT_EQ(entries_in(f.target_dir), 3u) << "no temporary file left behind";
}

TEST(platform_file_copy, ReplaceClearsAnEmptyDirectoryButNeverOneWithContents) {
    Files f;
    fs::create_directory(f.target_dir / "empty");
    fs::create_directories(f.target_dir / "full" / "sub");
    write_bytes(f.target_dir / "full" / "keep.txt", "mine");

    EXPECT_TRUE(file_copy_replace(f.text.string(), f.in_target("empty")));
    EXPECT_TRUE(fs::is_regular_file(f.target_dir / "empty"));
    // The refusal must come before anything inside is touched, so both the file and the empty
    // subdirectory are checked afterwards.
    EXPECT_FALSE(file_copy_replace(f.text.string(), f.in_target("full")));
    EXPECT_EQ(read_bytes(f.target_dir / "full" / "keep.txt"), "mine");
    EXPECT_TRUE(fs::is_directory(f.target_dir / "full" / "sub"));
}

TEST(platform_file_system, DeleteTakesFilesAndLinksButNoDirectory) {
    TempHome home;
    write_bytes(home.work / "file", "x");
    write_bytes(home.work / "target", "x");
    fs::create_symlink(home.work / "target", home.work / "link");
    fs::create_directory(home.work / "dir");

    EXPECT_TRUE(file_delete((home.work / "file").string()));
    EXPECT_TRUE(file_delete((home.work / "link").string()));
    EXPECT_TRUE(fs::exists(home.work / "target")) << "the link goes, not what it points at";
    // The directory is empty, so it is refused for its kind and not for its contents.
    EXPECT_FALSE(file_delete((home.work / "dir").string()));
    EXPECT_FALSE(file_delete((home.work / "file").string())) << "already gone";
    EXPECT_TRUE(fs::is_directory(home.work / "dir"));

    EXPECT_TRUE(file_create_directory((home.work / "new").string()));
    EXPECT_FALSE(file_create_directory((home.work / "a" / "b").string())) << "one level only";
    EXPECT_TRUE(file_is_directory((home.work / "new").string()));
    EXPECT_FALSE(file_is_directory((home.work / "target").string()));
    // This relies on TempHome having made work the current directory.
    EXPECT_EQ(file_current_directory(), home.work.string());
}

// A set of copies replaces its targets together: when one cannot be put in place, the ones
// already replaced get their old files back, and no copy or second name is left anywhere.
TEST(platform_file_copy, StagedCopiesReplaceAllOrNone) {
    Files f;
    write_bytes(f.in_target("a"), "old a");
    fs::create_directory(f.target_dir / "b");
    write_bytes(f.in_target("c"), "old c");
    std::vector<StagedCopy> staged;
    ASSERT_TRUE(file_copy_stage(f.text.string(), f.in_target("a"), CopySource::any_file, staged));
    ASSERT_TRUE(file_copy_stage(f.text.string(), f.in_target("b"), CopySource::any_file, staged)) << "an empty directory";
    ASSERT_TRUE(file_copy_stage(f.text.string(), f.in_target("new"), CopySource::any_file, staged));
    ASSERT_TRUE(file_copy_stage(f.program.string(), f.in_target("c"), CopySource::program, staged));
    EXPECT_EQ(read_bytes(f.in_target("a")), "old a") << "nothing replaced before the commit";
    // Meanwhile c's name is taken by a directory with contents: the set cannot go in whole.
    fs::remove(f.target_dir / "c");
    // At staging time c was a regular file, so the obstacle can only be met during the commit,
    // with a, b and new already staged ahead of it.
    fs::create_directories(f.target_dir / "c" / "sub");
    EXPECT_FALSE(file_copy_commit(staged));
    // Even a failed commit empties the vector, which is why it can be filled again below without a
    // discard.
    EXPECT_TRUE(staged.empty());
    // Three kinds of undo follow: a has its old bytes, b is a directory again, and new, which had
    // no target before, is gone.
    EXPECT_EQ(read_bytes(f.in_target("a")), "old a");
    EXPECT_TRUE(fs::is_directory(f.target_dir / "b"));
    EXPECT_FALSE(fs::exists(f.target_dir / "new"));
    EXPECT_EQ(entries_in(f.target_dir), 3u) << "a, b, c and nothing else";

    fs::remove_all(f.target_dir / "c");
    write_bytes(f.in_target("c"), "old c");
    ASSERT_TRUE(file_copy_stage(f.text.string(), f.in_target("a"), CopySource::any_file, staged));
    ASSERT_TRUE(file_copy_stage(f.program.string(), f.in_target("c"), CopySource::program, staged));
    EXPECT_TRUE(file_copy_commit(staged));
    EXPECT_EQ(read_bytes(f.in_target("a")), "readme\r\n");
    EXPECT_EQ(read_bytes(f.in_target("c")), read_bytes(f.program));
    // b is still the empty directory from the first round, so the three are a, b and c.
    EXPECT_EQ(entries_in(f.target_dir), 3u) << "no old file kept beside the new ones";

    ASSERT_TRUE(file_copy_stage(f.text.string(), f.in_target("a"), CopySource::any_file, staged));
    file_copy_discard(staged);
    // Discarding drops the staged copy without touching its target: a keeps the bytes from the
    // last commit.
    EXPECT_EQ(entries_in(f.target_dir), 3u);
    EXPECT_EQ(read_bytes(f.in_target("a")), "readme\r\n");
}

// A link is followed to a regular file of the user's or the system's (a packager's links between
// identical files), never to another user's file, a directory or nothing; a program must carry a
// run bit, the target's own.
TEST(platform_file_copy, SourcesMustBeFilesOfTheUserOrTheSystemAndProgramsRunnable) {
    Files f;
    fs::create_symlink(f.program, f.home.work / "link");
    // A relative link is resolved from its own directory, so this leads through "link" to the
    // program in two steps.
    fs::create_symlink("link", f.home.work / "link to link");
    EXPECT_TRUE(file_copy_new((f.home.work / "link to link").string(), f.in_target("x"), CopySource::program));
    EXPECT_EQ(read_bytes(f.in_target("x")), read_bytes(f.program));
    // symlink_status does not follow links; is_regular_file on the path alone would also accept a
    // copied link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(f.in_target("x")))) << "the file, not a link";
    EXPECT_NE(mode_of(f.in_target("x")) & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(file_copy_replace((f.home.work / "link").string(), f.in_target("x")));

    fs::create_directory(f.home.work / "dir");
    fs::create_symlink(f.home.work / "dir", f.home.work / "to dir");
    fs::create_symlink(f.home.work / "nowhere", f.home.work / "dangling");
    for (const char* refused : {"to dir", "dangling"}) {
        // Both calls aim at y, which no permitted copy uses, so one check at the end covers every
        // refusal.
        EXPECT_FALSE(file_copy_new((f.home.work / refused).string(), f.in_target("y"))) << refused;
        EXPECT_FALSE(file_copy_replace((f.home.work / refused).string(), f.in_target("y"))) << refused;
    }
    // Another user's file through a link (only root can make one here).
    write_bytes(f.home.work / "theirs", "planted");
    // Without the right to give files away chown fails and the block is skipped; the rest of the
    // test still runs.
    if (chown((f.home.work / "theirs").c_str(), 65534, 65534) == 0) {
        fs::create_symlink(f.home.work / "theirs", f.home.work / "to theirs");
        EXPECT_FALSE(file_copy_new((f.home.work / "to theirs").string(), f.in_target("y")));
        EXPECT_FALSE(file_copy_replace((f.home.work / "to theirs").string(), f.in_target("y")));
        // The same file is accepted here, so the refusals above come from reaching it through a
        // link, not from its owner alone.
        EXPECT_TRUE(file_copy_new((f.home.work / "theirs").string(), f.in_target("by name"))) << "by its own name, as before";
    }
    EXPECT_FALSE(file_copy_new(f.text.string(), f.in_target("z"), CopySource::program));
    fs::create_symlink(f.text, f.home.work / "to text");
    // On Linux a link's own mode shows run bits, so the check has to look at the text's 0644
    // behind it.
    EXPECT_FALSE(file_copy_new((f.home.work / "to text").string(), f.in_target("z"), CopySource::program));
    EXPECT_TRUE(file_copy_new(f.program.string(), f.in_target("w"), CopySource::program));
    EXPECT_FALSE(fs::exists(f.in_target("y")));
    EXPECT_FALSE(fs::exists(f.in_target("z")));
}
