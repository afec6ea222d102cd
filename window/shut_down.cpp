// The main window's shut-down, in its fixed order.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/shut_down.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include "engine/engine.h"
#include "engine/window_services.h"
#include "platform/files/file_lock.h"
#include "platform/sound/sound.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "records/settings_store.h"
#include "window/main_window.h"

namespace {

// All the lock waits of the shut-down together.
constexpr int shutdown_lock_wait_ms = 3000;

}  // namespace

void destroy_main_window() {
    if (main_window.destroyed)
        return;
    stop_timer();
    // A window that is gone says nothing more, however long the saves below wait for a lock.
    stop_waves();
    main_window.destroyed = true;
    delete main_window.preview;
    main_window.preview = nullptr;
    release_board();
    // A logout gives a program a few seconds: the store's and the highscore file's locks are
    // waited for that long in all, and what another program's lock kept out stays unwritten
    // (the highscores and a new difficulty or language with their warnings).
    limit_lock_waits(shutdown_lock_wait_ms);
    save_window_rect();
    warn_of_unsaved_settings();
    save_highscores_at_exit();
    if (main_window.window) {
        auto* layout = static_cast<QVBoxLayout*>(main_window.window->layout());
        delete layout->menuBar();
    }
    QCoreApplication::quit();
}
