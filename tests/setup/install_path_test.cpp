// The installation directory: the proposal, typed paths, and directories others could change.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/install_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

// The proposal is the product's name in the home. While a directory of that name exists, the last
// letter is replaced by a digit that counts up: Whirlytiles, Whirlytile0, Whirlytile1 and so on.
// The German name, whose directory is not made here, stays as it is.
TEST(setup_install_path, ProposalCountsPastExistingDirectoriesUpToTheColon) {
    TempHome home;
    const std::string h = home.root.string();
    EXPECT_EQ(propose_install_path(true), h + "/Kreisla");
    EXPECT_EQ(propose_install_path(false), h + "/Whirlytiles");

    write_bytes(home.root / "Kreisla", "a file of that name");
    EXPECT_EQ(propose_install_path(true), h + "/Kreisla") << "only a directory counts";

    fs::create_directory(home.root / "Whirlytiles");
    EXPECT_EQ(propose_install_path(false), h + "/Whirlytile0");
    fs::create_directory(home.root / "Whirlytile0");
    fs::create_directory(home.root / "Whirlytile1");
    EXPECT_EQ(propose_install_path(false), h + "/Whirlytile2");
    // Whirlytile0 and Whirlytile1 exist already, so this uses up the remaining digits. The
    // character after '9' in ASCII is ':', which makes Whirlytile: the next proposal.
    for (char digit = '2'; digit <= '9'; ++digit)
        fs::create_directory(home.root / (std::string("Whirlytile") + digit));
    EXPECT_EQ(propose_install_path(false), h + "/Whirlytile:");
    // With the last name taken as well, the search stops and returns it anyway. A caller therefore
    // cannot rely on the proposal being a directory that does not exist.
    fs::create_directory(home.root / "Whirlytile:");
    EXPECT_EQ(propose_install_path(false), h + "/Whirlytile:") << "the search ends at the colon";
}

TEST(setup_install_path, TypedPathsBecomeTheDirectoryTheyName) {
    TempHome home;
    const std::string h = home.root.string();
    // Root's home differs between systems, so the expected value comes from the password entry. It
    // is copied into a string at once, because getpwnam may reuse its storage when another user is
    // looked up.
    const passwd* root_entry = getpwnam("root");
    ASSERT_NE(root_entry, nullptr);
    const std::string root_home = root_entry->pw_dir;
    // Left is what is typed, right the cleaned absolute path. None of these directories needs to
    // exist: "./a/../Kreisla/" loses its dots without an "a" in the home. Blanks, quotes, $ and %
    // pass unchanged. The last entry marks the longest path accepted, one slash and 242 letters,
    // 243 characters in all.
    const std::vector<std::pair<std::string, std::string>> accepted = {
        {"/opt/Spiele/Kreisla", "/opt/Spiele/Kreisla"},
        {"/opt/Spiele/Kreisla///", "/opt/Spiele/Kreisla"},
        // Relative to the home, where the proposal lies, wherever the setup was started.
        {"Kreisla", h + "/Kreisla"},
        {"./a/../Kreisla/", h + "/Kreisla"},
        {"Spiele/Kreisla", h + "/Spiele/Kreisla"},
        {"~", h},
        {"~/Spiele", h + "/Spiele"},
        {"~root/x", root_home + "/x"},
        {"~root", root_home},
        {"/tmp//a/./b", "/tmp/a/b"},
        {"/tmp/Meine Spiele $x \"q\" 100%", "/tmp/Meine Spiele $x \"q\" 100%"},
        {"/" + std::string(242, 'a'), "/" + std::string(242, 'a')},
    };
    for (const auto& [typed, expected] : accepted) {
        std::string dir;
        EXPECT_TRUE(typed_install_path(typed, dir)) << typed;
        EXPECT_EQ(dir, expected) << typed;
    }
    // Refused are the empty text, the root directory however many slashes it has, control
    // characters including 0x7f, a path of 244 characters, and the home of a user who does not
    // exist.
    for (const std::string& refused : {std::string(""), std::string("/"), std::string("///"), std::string("/tmp/a\nb"),
                                      std::string("/tmp/a\tb"), std::string("a\x7f"), "/" + std::string(243, 'a'),
                                      std::string("~no_such_user_k97/x")}) {
        // A refusal must leave the caller's string alone, so it starts with a recognisable text.
        std::string dir = "untouched";
        EXPECT_FALSE(typed_install_path(refused, dir)) << refused;
        EXPECT_EQ(dir, "untouched");
    }
}

// Directories another user could change under the installed game are refused, links resolved.
TEST(setup_install_path, RefusesDirectoriesAnotherUserCouldChange) {
    TempHome home;
    const fs::path r = home.root;
    const bool root = geteuid() == 0;
    constexpr uid_t other = 4242;  // a second user, by number only
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;  // makes base / "dir"
        bool trusted;
        bool needs_root;
    };
    auto at = [](const fs::path& base) { return base / "dir"; };
    // Returns a maker for a directory with exactly this mode. The chmod is needed because the
    // umask would otherwise remove bits from it. The inner function captures by value since it is
    // called after own_dir has returned.
    auto own_dir = [at](int mode) {
        return [at, mode](const fs::path& base) {
            const fs::path p = at(base);
            fs::create_directory(p);
            ASSERT_EQ(chmod(p.c_str(), static_cast<mode_t>(mode)), 0);
        };
    };
    const Case cases[] = {
        {"own, 0755", own_dir(0755), true, false},
        {"own, group-writable", own_dir(0775), true, false},
        {"own, world-writable with the sticky bit", own_dir(01777), true, false},
        {"own, world-writable", own_dir(0777), false, false},
        {"not there yet", [](const fs::path&) {}, true, false},
        {"a dangling link", [&](const fs::path& base) {
             const fs::path p = base / "dir"; fs::create_symlink(base / "nowhere", p); }, false, false},
        {"a link to a world-writable one",
         [&](const fs::path& base) {
             const fs::path p = base / "dir";
             // The open directory is made one level down, as base / "o" / "dir", and the link gets
             // the tested name. The link is the user's own, so only following it to its target can
             // give the refusal.
             own_dir(0777)(base / "o");
             const fs::path open = base / "o" / "dir";
             fs::create_symlink(open, p);
         },
         false, false},
        {"own link to an own directory",
         [&](const fs::path& base) {
             const fs::path p = base / "dir";
             fs::create_directory(base / "mine");
             fs::create_symlink(base / "mine", p);
         },
         true, false},
        {"another user's", [&](const fs::path& base) {
             const fs::path p = base / "dir";
             fs::create_directory(p);
             ASSERT_EQ(chown(p.c_str(), other, other), 0);
         },
         false, true},
        {"a link to another user's directory",
         [&](const fs::path& base) {
             const fs::path p = base / "dir";
             fs::create_directory(base / "theirs");
             ASSERT_EQ(chown((base / "theirs").c_str(), other, other), 0);
             fs::create_symlink(base / "theirs", p);
         },
         false, true},
        {"another user's link to an own directory",
         [&](const fs::path& base) {
             const fs::path p = base / "dir";
             fs::create_directory(base / "own");
             fs::create_symlink(base / "own", p);
             // lchown changes the owner of the link itself and leaves the directory behind it with
             // the user. The link's owner must count too.
             ASSERT_EQ(lchown(p.c_str(), other, other), 0);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Giving files to another user needs root. Without it these three cases are named in the
        // output and passed over, and the others still run.
        if (c.needs_root && !root) {
            std::printf("skipped without root: %s\n", c.what);
            continue;
        }
        // The index in the table gives each case its own base, case0, case1 and so on, so that all
        // of them can use the name "dir". The next line makes the base together with its "o".
        const fs::path base = r / ("case" + std::to_string(&c - cases));
        fs::create_directories(base / "o");
        c.make(base);
        EXPECT_EQ(install_directory_trusted((base / "dir").string()), c.trusted);
    }
}
