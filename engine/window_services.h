#pragma once
// What the engine asks of the window. The engine calls these; the program defines them in
// window/, and every engine test defines recording versions of its own. No other layer uses them.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

enum class MessageKind { info, warning, question };

void invalidate_cells(int c0, int r0, int c1, int r1, bool erase);  // half-open [c0,c1) x [r0,r1)
void invalidate_board(bool erase);
void repaint_now();
void show_score();
void show_pause_text();
void show_bonus();
void show_title();
void show_next_piece();
void play_sound(int sound_id);         // 119, 120, 121
std::string load_text(int german_id);  // UTF-8 text in the current language
bool show_message(const std::string& text, const std::string& caption, MessageKind kind);  // true = Yes
bool start_timer(int period_ms);       // false = no timer
void stop_timer();
void close_main_window();
void offer_result(int score, int level);
