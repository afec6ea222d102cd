// Signals, a lost window and an exit from inside Qt all end the game with its files saved.
#include "window/session_end.h"

#include <cstdlib>

#include "engine/window_services.h"
#include "platform/session_events.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "window/game_window.h"
#include "window/main_window.h"

namespace {

bool ending_abruptly = false;

// A second signal while the shut-down runs (its write-failed box is open) changes nothing.
void close_in_order() {
    if (main_window.window && !main_window.destroyed)
        close_main_window();
}

}  // namespace

bool boxes_possible() { return !ending_abruptly; }

void save_on_abrupt_exit() {
    if (!main_window.created || main_window.destroyed)
        return;
    ending_abruptly = true;
    main_window.destroyed = true;
    save_window_rect();
    save_highscores();
}

void install_session_end() {
    on_termination_signal([](int) { close_in_order(); });
    on_native_window_loss(main_window.window, close_in_order);
    static bool exit_handler = false;
    if (!exit_handler)
        exit_handler = std::atexit(save_on_abrupt_exit) == 0;
}
