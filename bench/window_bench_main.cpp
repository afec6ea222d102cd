// The window benchmarks run against the game's own main window, created and shown the way the
// program does it, with its settings and highscores in a home directory of their own.
// The platform is the caller's choice (offscreen unless QT_QPA_PLATFORM or a display says
// otherwise); the tick-rate benchmark means something only in a real X server.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "platform/drawing/gdi.h"
#include "platform/registry/registry.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "records/settings_keys.h"
#include "tests/support/temp_home.h"
#include "window/creation.h"
#include "window/game_window.h"
#include "window/main_window.h"
#include "window/translation.h"

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    TempHome home;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kreisla");
    QApplication::setPalette(classic_palette());
    QApplication::setFont(classic_font("MS Sans Serif", 8));

    registry_set_folder(settings_keys::store_folder);
    read_settings();
    load_highscores();
    apply_qt_language();
    // The largest board: the dearest paint, and the shortest flights.
    settings.dimensions = 41;
    if (!create_main_window() || main_window.destroyed)
        return 1;
    show_main_window();
    QApplication::processEvents();

    benchmark::AddCustomContext("qpa_platform", QApplication::platformName().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (main_window.window && !main_window.destroyed)
        main_window.window->close();
    delete main_window.window;
    return 0;
}
