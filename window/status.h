#pragma once
// The status bar (score, bonus, next-piece preview) and the title line.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

// Creates the status bar in the client area with its three parts, their bare labels and the
// preview bitmap.
void create_game_status_bar();

// The right edges of the three parts for a client width w (-1: to the end).
std::array<int, 3> status_part_edges(int w);

// Lays the status bar along the bottom of a client area of w x h pixels.
void layout_status_bar(int w, int h);

// The score of the next highscore to beat with the given score.
int next_highscore(int score);

// Part 0: the score with its label, or the pause text; part 1: the bonus with its label.
void set_score_text();
void set_pause_text();
void set_bonus_text();
// The title line: the product and the next highscore to beat.
void set_title_text();
// Has part 2 drawn anew with the next piece.
void redraw_next_piece();

// Draws the next piece and its direction arrow into the top-left 84 x 16 pixels of the preview.
void draw_preview_bitmap();
