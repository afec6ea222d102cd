// Start-up to the first painted window, and the memory of the idle program, measured from outside
// in the X server the display names: the game (which reads no environment and has no switch to
// end itself) and a bare Qt window, started in turn, each with a home directory of its own.
//
// Each program keeps one home directory for all its runs, so that every counted start is a
// later start, with the settings and highscores the warm-up start left; with --first-start each
// run gets a fresh one, and the game then writes its registry defaults on the way up.
//
// One run: the clock starts just before the fork; the window counts as mapped at its MapNotify
// (the top-level window whose _NET_WM_PID is the child's), and as painted once nine in ten of the
// pixels on its middle column and row are no longer the black of the root window (start the
// server with -br), polled every half millisecond. After a second of idle, VmRSS and its
// anonymous and file parts are read from /proc. The game is then closed with Alt+F4 through
// xdotool, as a player would; the bare window by the close request of the window manager
// protocol, which is all it understands. The programs inherit the rest of the environment, so
// BARE_WINDOW_MENU=1 in it measures against a bare window with a menu bar and text. With
// --game-is-bare the first program is a bare window too (one that loads more libraries, say),
// closed as the bare window is.
//
// Usage: window_startup [--runs N] [--idle-ms MS] [--first-start] [--game-is-bare] GAME_PROGRAM BARE_PROGRAM
// SPDX-License-Identifier: GPL-3.0-or-later
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Program {
    std::string label;
    std::string path;
    bool close_with_alt_f4;
};

struct Run {
    bool ok = false;
    double mapped_ms = 0;
    double painted_ms = 0;
    double closed_ms = 0;  // from the close request to the exit
    long rss_kib = 0, anon_kib = 0, file_kib = 0;
    int exit_status = -1;
};

long status_field(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t len = std::strlen(name);
    while (std::getline(in, line))
        if (line.compare(0, len, name) == 0 && line.size() > len && line[len] == ':')
            return std::strtol(line.c_str() + len + 1, nullptr, 10);
    return -1;
}

long window_pid(Display* dpy, Window w) {
    static const Atom net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// Waits for the next X event up to the deadline; false on timeout.
bool next_event(Display* dpy, XEvent& event, Clock::time_point deadline) {
    while (!XPending(dpy)) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        const int fd = ConnectionNumber(dpy);
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval tv{static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
        select(fd + 1, &fds, nullptr, nullptr, &tv);
    }
    XNextEvent(dpy, &event);
    return true;
}

// The share of the pixels on the window's middle column and middle row that are not black: a
// frame reaches the screen whole, so two lines tell, and reading them costs the server little.
double painted_share(Display* dpy, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable || a.width < 1 || a.height < 1)
        return 0;
    long all = 0, lit = 0;
    const auto count = [&](int x, int y, int width, int height) {
        XImage* image = XGetImage(dpy, w, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                                  ZPixmap);
        if (!image)
            return;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                ++all;
                if ((XGetPixel(image, i, j) & 0xffffff) != 0)
                    ++lit;
            }
        XDestroyImage(image);
    };
    count(a.width / 2, 0, 1, a.height);
    count(0, a.height / 2, a.width, 1);
    return all ? static_cast<double>(lit) / static_cast<double>(all) : 0;
}

void send_close_request(Display* dpy, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &e);
    XFlush(dpy);
}

int run_command(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for the child to end; false (and the child killed) when it does not within the time.
bool wait_for_exit(pid_t pid, int& status, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

std::filesystem::path make_home() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kreisla-startup-XXXXXX").string();
    const std::filesystem::path home = mkdtemp(pattern.data());
    std::filesystem::create_directories(home / ".config");
    std::filesystem::create_directories(home / ".local/share");
    std::filesystem::create_directories(home / "work");
    return home;
}

void remove_home(const std::filesystem::path& home) {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}

Run measure(Display* dpy, const Program& program, const std::filesystem::path& home, int idle_ms) {
    Run run;

    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True);

    const Clock::time_point t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        if (chdir((home / "work").c_str()) != 0)
            _exit(126);
        execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    const Clock::time_point deadline = t0 + std::chrono::seconds(20);
    Window window = None;
    XEvent event;
    while (window == None && next_event(dpy, event, deadline))
        if (event.type == MapNotify && window_pid(dpy, event.xmap.window) == pid) {
            run.mapped_ms = ms_since(t0);
            window = event.xmap.window;
        }
    XSelectInput(dpy, root, NoEventMask);
    while (window != None && Clock::now() < deadline) {
        if (painted_share(dpy, window) >= 0.9) {
            run.painted_ms = ms_since(t0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }

    if (run.painted_ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(idle_ms));
        run.rss_kib = status_field(pid, "VmRSS");
        run.anon_kib = status_field(pid, "RssAnon");
        run.file_kib = status_field(pid, "RssFile") + std::max(status_field(pid, "RssShmem"), 0L);
        const Clock::time_point t_close = Clock::now();
        if (program.close_with_alt_f4) {
            const std::string id = std::to_string(window);
            // Typed into the focused window through the test extension, not sent to the window:
            // sent events fail once the window is gone and would leave Alt and F4 held down in
            // the server, whose key repeat then closes the next game.
            run_command({"xdotool", "windowfocus", "--sync", id});
            run_command({"xdotool", "key", "alt+F4"});
        } else {
            send_close_request(dpy, window);
        }
        int status = 0;
        if (wait_for_exit(pid, status, Clock::now() + std::chrono::seconds(10))) {
            run.closed_ms = ms_since(t_close);
            run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.ok = run.exit_status == 0;
        }
    } else {
        int status = 0;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return run;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

struct Series {
    std::vector<double> mapped, painted, closed, rss, anon, file;
    int failed = 0;
};

void add(Series& s, const Run& r) {
    if (!r.ok) {
        ++s.failed;
        return;
    }
    s.mapped.push_back(r.mapped_ms);
    s.painted.push_back(r.painted_ms);
    s.closed.push_back(r.closed_ms);
    s.rss.push_back(static_cast<double>(r.rss_kib) / 1024.0);
    s.anon.push_back(static_cast<double>(r.anon_kib) / 1024.0);
    s.file.push_back(static_cast<double>(r.file_kib) / 1024.0);
}

void print_row(const char* what, const char* unit, const std::vector<double>& game, const std::vector<double>& bare) {
    std::printf("%-22s %9.1f %9.1f %9.1f %9.1f  %s\n", what, minimum(game), median(game), minimum(bare),
                median(bare), unit);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    int idle_ms = 1000;
    bool first_start = false;
    bool game_is_bare = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--idle-ms" && i + 1 < argc)
            idle_ms = std::max(0, std::atoi(argv[++i]));
        else if (a == "--first-start")
            first_start = true;
        else if (a == "--game-is-bare")
            game_is_bare = true;
        else
            programs.push_back(a);
    }
    if (programs.size() != 2) {
        std::fprintf(stderr, "usage: window_startup [--runs N] [--idle-ms MS] [--first-start] [--game-is-bare] "
                             "GAME_PROGRAM BARE_PROGRAM\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "window_startup: no X display\n");
        return 2;
    }
    const Program game{"game", std::filesystem::absolute(programs[0]).string(), !game_is_bare};
    const Program bare{"bare", std::filesystem::absolute(programs[1]).string(), false};

    // One start of each first, not counted: the disk cache and the font cache are then warm for
    // both, and the kept homes hold what a first start leaves.
    const std::filesystem::path game_home = make_home();
    const std::filesystem::path bare_home = make_home();
    measure(dpy, game, game_home, 0);
    measure(dpy, bare, bare_home, 0);
    const auto start = [&](const Program& program, const std::filesystem::path& kept) {
        if (!first_start)
            return measure(dpy, program, kept, idle_ms);
        const std::filesystem::path fresh = make_home();
        const Run run = measure(dpy, program, fresh, idle_ms);
        remove_home(fresh);
        return run;
    };

    Series g, b;
    std::vector<double> time_ratios, rss_deltas;
    std::printf("%-4s %-5s %10s %10s %10s %9s %9s %9s\n", "run", "prog", "mapped_ms", "painted_ms", "close_ms",
                "rss_MiB", "anon_MiB", "file_MiB");
    for (int i = 0; i < runs; ++i) {
        // A B, then B A: neither program always goes first.
        const bool game_first = i % 2 == 0;
        Run rg, rb;
        if (game_first) {
            rg = start(game, game_home);
            rb = start(bare, bare_home);
        } else {
            rb = start(bare, bare_home);
            rg = start(game, game_home);
        }
        for (const auto& [label, r] : {std::pair{"game", &rg}, std::pair{"bare", &rb}})
            std::printf("%-4d %-5s %10.1f %10.1f %10.1f %9.1f %9.1f %9.1f%s\n", i, label, r->mapped_ms, r->painted_ms,
                        r->closed_ms, r->rss_kib / 1024.0, r->anon_kib / 1024.0, r->file_kib / 1024.0,
                        r->ok ? "" : "  FAILED");
        add(g, rg);
        add(b, rb);
        if (rg.ok && rb.ok) {
            time_ratios.push_back(rg.painted_ms / rb.painted_ms);
            rss_deltas.push_back(static_cast<double>(rg.rss_kib - rb.rss_kib) / 1024.0);
        }
    }
    XCloseDisplay(dpy);
    remove_home(game_home);
    remove_home(bare_home);
    std::printf("\n%s starts of the game\n", first_start ? "first" : "later");

    std::printf("\n%-22s %9s %9s %9s %9s\n", "", "game min", "game med", "bare min", "bare med");
    print_row("start to mapped", "ms", g.mapped, b.mapped);
    print_row("start to painted", "ms", g.painted, b.painted);
    print_row("close to exit", "ms", g.closed, b.closed);
    print_row("idle RSS", "MiB", g.rss, b.rss);
    print_row("  anonymous", "MiB", g.anon, b.anon);
    print_row("  file and shared", "MiB", g.file, b.file);
    std::printf("\nstart to painted, game / bare (median of pairs): %.2f  (goal <= 1.30)\n", median(time_ratios));
    std::printf("idle RSS, game - bare (median of pairs):          %+.1f MiB  (goal <= +15)\n", median(rss_deltas));
    // One line for scripts: the medians, and the paired ratio and difference.
    std::printf("result painted_game_ms=%.1f painted_bare_ms=%.1f painted_ratio=%.2f rss_game_mib=%.1f "
                "rss_bare_mib=%.1f rss_delta_mib=%.1f runs=%zu\n",
                median(g.painted), median(b.painted), median(time_ratios), median(g.rss), median(b.rss),
                median(rss_deltas), time_ratios.size());
    if (g.failed || b.failed)
        std::printf("failed runs: game %d, bare %d\n", g.failed, b.failed);
    return g.failed || b.failed ? 1 : 0;
}
