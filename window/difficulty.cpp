// The Difficulty command: the question, the options dialog and the new board.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/difficulty.h"

#include "engine/engine.h"
#include "engine/window_services.h"
#include "records/options_dialog.h"
#include "records/settings.h"
#include "resources/ids.h"

void run_difficulty_command() {
    bool change = true;
    if (game_state.running) {
        change = show_message(load_text(IDS_OPTIONS_END_GAME), load_text(IDS_PRODUCT), MessageKind::question);
        if (change)
            stop_game();
    }
    if (change) {
        run_options_dialog();
        // The board is set up anew whatever the dialog's outcome: empty, at the size now set.
        release_board();
        if (!create_board(settings.dimensions)) {
            show_message(load_text(IDS_NO_MEMORY), load_text(IDS_ERROR), MessageKind::warning);
            close_main_window();
            return;
        }
        invalidate_board(true);
    }
}
