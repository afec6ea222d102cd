// The game program: start-up, the message loop, and the exit code.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/session/display_check.h"
#include "platform/session/file_size_limit.h"
#include "platform/drawing/gdi.h"
#include "platform/session/standard_streams.h"
#include "records/data_home.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "records/settings_store.h"
#include "window/creation.h"
#include "window/main_window.h"
#include "window/program_identity.h"
#include "window/session_end.h"
#include "window/translation.h"

int main(int argc, char** argv) {
    // Before anything opens a file: the display connection must not become standard output.
    fill_closed_standard_streams();
    take_file_size_limit_as_write_error();
    // Without a display Qt would abort with a core dump; on one it cannot draw on, crash later.
    if (!prepare_display())
        return 1;
    QApplication app(argc, argv);
    if (!display_usable())
        return 1;
    QApplication::setApplicationName("Kreisla");
    QApplication::setApplicationVersion("1.00");
    QApplication::setPalette(classic_palette());
    QApplication::setFont(classic_font("MS Sans Serif", 8));

    // The packaged copy keeps its files in the player's data home and its settings in a store of
    // its own; every other copy keeps to the setup's key and its "DataPath".
    settle_game_copy(packaged_copy() ? GameCopy::packaged : GameCopy::own_folder);
    // A first start writes its defaults once the window is painted (the board's first paint).
    read_settings_deferring_defaults();
    load_highscores();
    apply_qt_language();
    if (!create_main_window() || main_window.destroyed)
        return 0;  // it closed itself on the way; the shut-down has run
    install_session_end();
    show_main_window();
    if (main_window.destroyed)
        return 0;
    const int code = QApplication::exec();
    write_pending_settings();  // a window that was never painted
    // Qt 6.4's Wayland platform now and then hangs in its own teardown, waiting for its event
    // thread, and a logout would have to kill the game. Everything of ours is on disk by now.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
