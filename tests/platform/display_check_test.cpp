// The platform the programs hand to Qt, chosen before Qt could abort on a missing display.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/session/display_check.h"
#include "tests/support/temp_home.h"

namespace {

// Tests how a Qt platform is picked from what the environment names and what answers. The table
// feeds made-up environments straight to choose_display_platform, so those cases touch no variable
// or socket. The fixture tests go through the real process environment instead: SetUp clears the
// display variables and points XDG_RUNTIME_DIR at a temporary directory, a test may open a
// listening socket there, and current_display_environment or prepare_display then reads the
// result. TearDown puts the caller's variables back.
struct Case {
    const char* what;
    DisplayEnvironment environment;
    const char* platform;
};

// forced, WAYLAND_DISPLAY set, DISPLAY set, compositor answers, X server answers
const Case cases[] = {
    {"nothing named", {"", false, false, false, false}, ""},
    {"X only", {"", false, true, false, true}, "xcb"},
    {"DISPLAY names no server", {"", false, true, false, false}, ""},
    {"Wayland only", {"", true, false, true, false}, "wayland"},
    {"Wayland first, X behind it", {"", true, true, true, true}, "wayland;xcb"},
    {"WAYLAND_DISPLAY names no compositor", {"", true, true, false, true}, "xcb"},
    {"a default compositor is not used unasked", {"", false, true, true, true}, "xcb"},
    {"neither answers", {"", true, true, false, false}, ""},
    {"forced Wayland without a compositor", {"wayland", false, true, false, true}, ""},
    {"forced Wayland on the default socket", {"wayland", false, false, true, false}, "wayland"},
    {"forced wayland-egl", {"wayland-egl", true, false, true, false}, "wayland-egl"},
    {"forced X without a server", {"xcb", true, false, true, false}, ""},
    {"forced X with options", {"xcb:nograb", false, true, false, true}, "xcb:nograb"},
    {"forced list, its second entry answers", {"wayland;xcb", false, true, false, true}, "wayland;xcb"},
    {"forced list, none answers", {"wayland;xcb", false, false, false, false}, ""},
    {"forced offscreen is left to Qt", {"offscreen", false, false, false, false}, "offscreen"},
};

class DisplayEnvironmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The values are copied into strings before anything is unset, because a pointer from
        // getenv need not outlive a change to the environment. A variable that was not set gets no
        // entry, so it ends up unset again after the test.
        for (const char* name : names)
            if (const char* v = std::getenv(name))
                saved.emplace_back(name, v);
        for (const char* name : names)
            ::unsetenv(name);
        ::setenv("XDG_RUNTIME_DIR", home.root.c_str(), 1);
    }
    void TearDown() override {
        // Clearing first removes variables that only the test set; restoring alone would leave
        // them behind for later tests.
        for (const char* name : names)
            ::unsetenv(name);
        for (const auto& [name, value] : saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    // A listening socket where a compositor would have its own.
    int listen_at(const std::filesystem::path& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy writes no terminator. The zeroed struct and the one byte held back make sure the
        // path ends in a zero.
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Nobody calls accept: the kernel completes a client's connect from the backlog, so
        // listening is enough to look alive. The caller owns the descriptor and closes it.
        EXPECT_EQ(::listen(fd, 4), 0);
        return fd;
    }
    static constexpr const char* names[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY",
                                            "XDG_RUNTIME_DIR"};
    std::vector<std::pair<std::string, std::string>> saved;
    TempHome home;
};

}  // namespace

TEST(platform_display_choice, PlatformForEachEnvironment) {
    // For example, with both displays named and answering the choice is "wayland;xcb"; take away
    // only the compositor's answer and it is "xcb".
    for (const Case& c : cases)
        EXPECT_EQ(choose_display_platform(c.environment), c.platform) << c.what;
}

using platform_display_environment = DisplayEnvironmentTest;

TEST_F(platform_display_environment, FindsTheCompositorWhereItsClientLibraryLooks) {
    const int fd = listen_at(home.root / "wl-test");
    ::setenv("WAYLAND_DISPLAY", "wl-test", 1);
    EXPECT_TRUE(current_display_environment().wayland_answers) << "a name in XDG_RUNTIME_DIR";
    ::setenv("WAYLAND_DISPLAY", (home.root / "wl-test").c_str(), 1);
    EXPECT_TRUE(current_display_environment().wayland_answers) << "an absolute path";
    ::setenv("WAYLAND_DISPLAY", "wl-none", 1);
    EXPECT_FALSE(current_display_environment().wayland_answers) << "nothing listens";
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("WAYLAND_DISPLAY", "wl-test", 1);
    // The socket is still listening here, so only the missing runtime directory can make this
    // false.
    EXPECT_FALSE(current_display_environment().wayland_answers) << "a name with no runtime directory";
    ::close(fd);
    ::setenv("XDG_RUNTIME_DIR", home.root.c_str(), 1);
    // Closing the descriptor leaves the socket's file in the directory. Name and directory are
    // valid again, so this fails if the file's mere existence counts as an answer.
    EXPECT_FALSE(current_display_environment().wayland_answers) << "the compositor is gone";
}

TEST_F(platform_display_environment, NoDisplayAtAllIsRefusedWithOneLine) {
    ::setenv("DISPLAY", ":999", 1);  // no server there
    const DisplayEnvironment e = current_display_environment();
    EXPECT_TRUE(e.x11_named);
    EXPECT_FALSE(e.x11_answers);
    ::unsetenv("DISPLAY");
    // DISPLAY was the last variable naming a display, and nothing listens in the temporary runtime
    // directory.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(prepare_display());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(no_display_line) + "\n");
    // A refusal must leave the variable unset, as SetUp left it, and not half prepared.
    EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
}
