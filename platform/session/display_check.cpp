// Reaching a graphical session: the platform Qt is to start on, and the display's depth.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/display_check.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

bool we_chose_platform = false;

std::string environment_value(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The compositor's socket as the Wayland client library finds it: WAYLAND_DISPLAY (default
// "wayland-0"), an absolute path or a name in XDG_RUNTIME_DIR. Connecting is all it does too.
bool wayland_answers() {
    if (!environment_value("WAYLAND_SOCKET").empty())
        return true;  // a connection handed to us by whoever started us
    std::string name = environment_value("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = environment_value("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A connection as Qt's X platform opens it: DISPLAY, with the user's authorisation. It is held
// until Qt has its own: an X server may hang up on a connection that comes right after another
// was closed, and Qt aborts when that happens to it.
xcb_connection_t* probe_connection = nullptr;

void release_probe_connection() {
    if (probe_connection)
        xcb_disconnect(probe_connection);
    probe_connection = nullptr;
}

bool x11_answers() {
    release_probe_connection();
    // An X server can turn a connection away for a moment (Xvfb now and then hangs up on one that
    // follows a closed one): a refusal counts only when it holds over three tries.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            ::usleep(100 * 1000);
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) == 0) {
            probe_connection = connection;
            return true;
        }
        xcb_disconnect(connection);
    }
    return false;
}

bool entry_can_start(std::string_view entry, const DisplayEnvironment& e) {
    const std::string_view name = entry.substr(0, entry.find(':'));  // "xcb:option=..." names xcb
    if (name.starts_with("wayland"))
        return e.wayland_answers;
    if (name == "xcb")
        return e.x11_answers;
    return !name.empty();
}

}  // namespace

std::string choose_display_platform(const DisplayEnvironment& e) {
    if (!e.forced.empty()) {
        std::string_view rest = e.forced;
        while (true) {
            const std::size_t end = rest.find(';');
            if (entry_can_start(rest.substr(0, end), e))
                return e.forced;
            if (end == std::string_view::npos)
                return "";
            rest.remove_prefix(end + 1);
        }
    }
    const bool wayland = e.wayland_named && e.wayland_answers;
    const bool x11 = e.x11_named && e.x11_answers;
    // Qt moves on to X by itself should its Wayland platform not start after all.
    if (wayland)
        return x11 ? "wayland;xcb" : "wayland";
    return x11 ? "xcb" : "";
}

DisplayEnvironment current_display_environment() {
    DisplayEnvironment e;
    e.forced = environment_value("QT_QPA_PLATFORM");
    e.wayland_named = !environment_value("WAYLAND_DISPLAY").empty();
    e.x11_named = !environment_value("DISPLAY").empty();
    // Only tried where it could be chosen: a compositor is not bothered for nothing.
    e.wayland_answers = (e.wayland_named || !e.forced.empty()) && wayland_answers();
    e.x11_answers = e.x11_named && x11_answers();
    return e;
}

bool prepare_display() {
    const DisplayEnvironment e = current_display_environment();
    const std::string platform = choose_display_platform(e);
    if (platform.empty()) {
        std::fprintf(stderr, "%s\n", no_display_line);
        return false;
    }
    if (platform.find("xcb") == std::string::npos)
        release_probe_connection();
    if (e.forced.empty()) {
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        we_chose_platform = true;
    }
    return true;
}

bool display_usable() {
    release_probe_connection();
    if (we_chose_platform) {
        ::unsetenv("QT_QPA_PLATFORM");
        we_chose_platform = false;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() < lowest_display_depth) {
        std::fprintf(stderr, "display depth %d is too low: at least %d bits per pixel are needed\n", screen->depth(),
                     lowest_display_depth);
        return false;
    }
    return true;
}
