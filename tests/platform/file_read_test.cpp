// The bounded read of a regular file: what is read, and what is refused without waiting.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

// Reads entries of several kinds through file_read_regular and checks both the result code and the
// bytes handed back. One table covers size limits, links and things that are not regular files;
// the second test covers a path that is not valid text.
TEST(platform_file_read, WhatIsReadAndWhatIsRefused) {
    TempHome home;
    write_bytes(home.work / "ten", "0123456789");
    write_bytes(home.work / "empty", "");
    ASSERT_EQ(mkfifo((home.work / "fifo").c_str(), 0600), 0);
    fs::create_directory(home.work / "dir");
    fs::create_symlink(home.work / "ten", home.work / "link");
    // A link to itself, so following it never reaches a file.
    fs::create_symlink("loop", home.work / "loop");
    const struct {
        const char* name;
        // The largest size still read as ok. With ten bytes, a limit of 10 gives ok, while 9 gives
        // longer and the first nine bytes.
        std::size_t limit;
        FileRead result;
        const char* bytes;
    } cases[] = {
        {"ten", 10, FileRead::ok, "0123456789"},
        {"ten", 100, FileRead::ok, "0123456789"},
        {"ten", 9, FileRead::longer, "012345678"},
        {"ten", 0, FileRead::longer, ""},
        {"empty", 0, FileRead::ok, ""},
        {"link", 10, FileRead::ok, "0123456789"},
        {"nothing", 10, FileRead::missing, ""},
        {"ten/below", 10, FileRead::missing, ""},
        {"fifo", 10, FileRead::refused, ""},  // opening it would wait for a writer
        {"dir", 10, FileRead::refused, ""},
        {"loop", 10, FileRead::refused, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
        // Fresh for each case, so bytes from an earlier read cannot hide a wrong result.
        std::string bytes;
        EXPECT_EQ(file_read_regular((home.work / c.name).string(), c.limit, bytes), c.result);
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(platform_file_read, ADirectoryNameThatIsNoUtf8IsReadByItsBytes) {
    TempHome home;
    // 0xFF never occurs in UTF-8, so converting the path to text and back could lose the name.
    const std::string dir = home.work.string() + "/Spiele \xE4\xFF";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    write_bytes(dir + "/file", "bytes");
    std::string bytes;
    EXPECT_EQ(file_read_regular(dir + "/file", 100, bytes), FileRead::ok);
    EXPECT_EQ(bytes, "bytes");
}
