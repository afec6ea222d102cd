// The services the engine asks of the window, in one place: each hands the request to the part
// of the window, the records or the platform that does the work.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/window_services.h"

#include "platform/dialogs/message_box.h"
#include "records/game_text.h"
#include "window/invalidation.h"
#include "window/main_window.h"
#include "window/results.h"
#include "window/sounds.h"
#include "window/status.h"
#include "window/timer_and_close.h"

void invalidate_cells(int c0, int r0, int c1, int r1, bool erase) { invalidate_cell_range(c0, r0, c1, r1, erase); }
void invalidate_board(bool erase) { invalidate_client(erase); }
void repaint_now() { paint_pending_regions(); }

void show_score() { set_score_text(); }
void show_pause_text() { set_pause_text(); }
void show_bonus() { set_bonus_text(); }
void show_title() { set_title_text(); }
void show_next_piece() { redraw_next_piece(); }

void play_sound(int sound_id) { play_game_sound(sound_id); }

// The texts in the language the player chose.
std::string load_text(int german_id) { return game_text(german_id); }

// Message boxes owned by the main window, each with its kind's beep, icon and buttons.
bool show_message(const std::string& text, const std::string& caption, MessageKind kind) {
    const MessageBoxKind box = kind == MessageKind::info      ? MessageBoxKind::info
                               : kind == MessageKind::warning ? MessageBoxKind::warning
                                                              : MessageBoxKind::question;
    return show_message_box(owner_window(), text, caption, box) == MessageBoxResult::yes;
}

bool start_timer(int period_ms) { return start_game_timer(period_ms); }
void stop_timer() { stop_game_timer(); }
void close_main_window() { close_game_window(); }

void offer_result(int score, int level) { offer_game_result(score, level); }
