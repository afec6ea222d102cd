// The main window's shut-down, in its fixed order.
#include "window/shut_down.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include "engine/engine.h"
#include "engine/window_services.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "window/main_window.h"

void destroy_main_window() {
    if (main_window.destroyed)
        return;
    stop_timer();
    main_window.destroyed = true;
    delete main_window.preview;
    main_window.preview = nullptr;
    release_board();
    save_window_rect();
    save_highscores();
    if (main_window.window) {
        auto* layout = static_cast<QVBoxLayout*>(main_window.window->layout());
        delete layout->menuBar();
    }
    QCoreApplication::quit();
}
