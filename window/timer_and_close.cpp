// The game timer and the end of the program, as the engine asks for them.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/timer_and_close.h"

#include <QWidget>

#include "window/main_window.h"

bool start_game_timer(int period_ms) {
    QWidget* w = main_window.window;
    if (!w || main_window.destroyed)
        return false;
    // One game timer at a time: a restart at a new period is a stop and a start.
    if (main_window.timer_id != 0)
        stop_game_timer();
    main_window.timer_id = w->startTimer(period_ms, Qt::PreciseTimer);
    return main_window.timer_id != 0;
}

void stop_game_timer() {
    if (main_window.timer_id != 0 && main_window.window)
        main_window.window->killTimer(main_window.timer_id);
    main_window.timer_id = 0;
}

void close_game_window() {
    // The close runs the whole shut-down before it returns, as the close box does.
    if (main_window.window && !main_window.destroyed)
        main_window.window->close();
}
