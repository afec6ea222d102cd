// What each command does, and the guard that keeps commands out of the engine's nested loops.
#include "window/commands.h"

#include <QApplication>
#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/window_services.h"
#include "platform/file_system.h"
#include "records/settings.h"
#include "resources/ids.h"
#include "window/main_window.h"
#include "window/program_identity.h"
#include "window/translation.h"
#include "records/highscore_dialogs.h"
#include "window/difficulty.h"

namespace {

// Carries out menu and key commands one at a time, though a dialog's nested event loop can deliver
// new ones in the middle of another. run_command drops a command, queues it, or passes it to
// dispatch_command inside run_operation. operation_depth counts the operations now nested; when
// the outermost one returns, the waiting commands run in order of arrival.
int operation_depth = 0;
std::vector<int> waiting_commands;

bool modal_open() { return QApplication::activeModalWidget() != nullptr; }

void run_waiting_commands() {
    while (!waiting_commands.empty() && operation_depth == 0 && !modal_open()) {
        const int id = waiting_commands.front();
        // Removed before it runs: run_command goes through run_operation, which at depth 0 calls
        // this function again, and that inner call would otherwise find the same id at the front.
        waiting_commands.erase(waiting_commands.begin());
        run_command(id);
    }
}

}  // namespace

void run_operation(const std::function<void()>& operation) {
    ++operation_depth;
    operation();
    --operation_depth;
    if (operation_depth == 0)
        run_waiting_commands();
}

void run_command(int id) {
    if (main_window.destroyed) {
        // Emptying the queue also ends the loop in run_waiting_commands when one of its commands
        // has closed the window.
        waiting_commands.clear();
        return;
    }
    // An id already waiting is not added again: Pause pressed twice during one operation toggles
    // once afterwards, not twice.
    if (operation_depth > 0) {
        // Posted just before the engine opened a box: it runs once that operation is over.
        if (std::find(waiting_commands.begin(), waiting_commands.end(), id) == waiting_commands.end())
            waiting_commands.push_back(id);
        return;
    }
    if (modal_open())
        return;
    run_operation([id] { dispatch_command(id); });
}

void run_paused(const std::function<void()>& dialog) {
    const bool was_paused = game_state.paused;
    // Goes straight to dispatch_command, since run_command would only queue the pause while the
    // surrounding operation runs, and the dialog would open over a game still running.
    if (!was_paused)
        dispatch_command(IDM_PAUSE);
    dialog();
    if (!was_paused)
        dispatch_command(IDM_PAUSE);
}

void switch_language() {
    settings.german = settings.german ? 0 : 1;
    save_language();
    apply_qt_language();
    show_score();
    show_title();
    install_menu();
}

std::string help_file_path() {
    return help_file_in(settings.data_path, settings.german ? "Kreisla.hlp" : "Whirlytiles.hlp", packaged_copy(),
                        packaged_help_directory());
}

bool dispatch_command(int id) {
    switch (id) {
    case IDM_EXIT:
        stop_timer();
        close_main_window();
        return true;
    case IDM_HELP:
    case IDM_HELP_BUTTON:
        show_help_contents();
        return true;
    case IDM_ABOUT:
        run_paused(show_about_dialog);
        return true;
    case IDM_OPTIONS:
        run_difficulty_command();
        return true;
    case IDM_NEW_GAME:
        begin_level();
        return true;
    case IDM_PAUSE:
    case IDM_PAUSE_KEY:
        toggle_pause();
        return true;
    case IDM_END_GAME:
        end_game();
        return true;
    case IDM_HIGHSCORES:
        run_paused(show_highscore_table);
        return true;
    case IDM_RIGHT: press_right(); return true;
    case IDM_LEFT: press_left(); return true;
    case IDM_UP: press_up(); return true;
    case IDM_DOWN: press_down(); return true;
    case IDM_DROP: drop_piece(); return true;
    case IDM_LANGUAGE:
        switch_language();
        return true;
    default:
        return false;
    }
}
