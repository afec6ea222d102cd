// Opening hostile help files against opening the game's own help, side by side in one run:
// each case's median time to open and paint, and its ratio to the real help file.
//   build/bench/help_bench [rounds]     (offscreen unless a display is set)
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/help/help_viewer.h"
#include "tests/platform/hostile_help_files.h"
#include "tests/support/help_window.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    std::string name;
    fs::path file;
    std::vector<double> ms;
};

double open_once(const fs::path& file) {
    QElapsedTimer clock;
    clock.start();
    open_help_contents(nullptr, file.string());
    help_window()->grab();  // lays out and paints what is in view
    QApplication::processEvents();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    help_window()->hide();
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path help = fs::path(KREISLA_SOURCE_DIR) / "resources" / "help";
    TempHome home;
    QApplication app(argc, argv);

    std::vector<Case> cases = {{"Kreisla.hlp (yardstick)", help / "Kreisla.hlp", {}},
                               {"Whirlytiles.hlp", help / "Whirlytiles.hlp", {}}};
    for (const HostileHelpBody& hostile : hostile_help_bodies()) {
        Case c{hostile.name, home.work / (std::to_string(cases.size()) + ".hlp"), {}};
        write_bytes(c.file, "Title: Hostile\n\n" + hostile.body);
        cases.push_back(c);
    }

    open_once(cases[0].file);  // the window and the fonts exist before anything is timed
    for (int round = 0; round < rounds; ++round)
        for (Case& c : cases) c.ms.push_back(open_once(c.file));

    const double yardstick = median(cases[0].ms);
    std::printf("%-32s %10s %8s\n", "help file", "median ms", "ratio");
    for (const Case& c : cases)
        std::printf("%-32s %10.1f %8.1f\n", c.name.c_str(), median(c.ms), median(c.ms) / yardstick);
    std::printf("qpa platform: %s, %d rounds\n", QApplication::platformName().toUtf8().constData(), rounds);
    return 0;
}
