// The player's moves: turning and shifting the bar, the drop, pause and the ends of a game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "engine/engine_internal.h"
#include "engine/window_services.h"

using namespace engine_ids;

namespace {

bool can_move() { return game_state.flying && !game_state.paused; }

// The piece's three cells, first to last (left to right, or top to bottom).
struct Cells {
    std::int32_t* first;
    std::int32_t* centre;
    std::int32_t* last;
};

Cells piece_cells() {
    const Piece& p = game_state.piece;
    if (is_horizontal(p.direction))
        return {&block_at(p.x - 1, p.y), &block_at(p.x, p.y), &block_at(p.x + 1, p.y)};
    return {&block_at(p.x, p.y - 1), &block_at(p.x, p.y), &block_at(p.x, p.y + 1)};
}

// Each block one place toward the last cell; the last one wraps round to the first.
void turn_toward_last() {
    Cells c = piece_cells();
    const std::int32_t old_last = *c.last;
    *c.last = *c.centre;
    *c.centre = *c.first;
    *c.first = old_last;
}

// Each block one place toward the first cell; the first one wraps round to the last.
void turn_toward_first() {
    Cells c = piece_cells();
    const std::int32_t old_first = *c.first;
    *c.first = *c.centre;
    *c.centre = *c.last;
    *c.last = old_first;
}

void invalidate_piece() {
    const Piece& p = game_state.piece;
    if (is_horizontal(p.direction))
        invalidate_cells(p.x - 1, p.y, p.x + 2, p.y + 1, false);
    else
        invalidate_cells(p.x, p.y - 1, p.x + 1, p.y + 2, false);
}

// Moves the whole bar one cell across its line of flight by (dx, dy), or plays the blocked
// sound when the edge or a block is in the way.
void shift(int dx, int dy) {
    Piece& p = game_state.piece;
    const int n = board.n;
    const bool horizontal = is_horizontal(p.direction);
    // The bar's cells relative to its centre.
    const int ax = horizontal ? 1 : 0;
    const int ay = horizontal ? 0 : 1;
    const int tx = p.x + dx;
    const int ty = p.y + dy;
    bool free = tx - ax >= 0 && tx + ax < n && ty - ay >= 0 && ty + ay < n;
    for (int k = -1; free && k <= 1; ++k)
        free = block_at(tx + k * ax, ty + k * ay) == 0;
    if (!free) {
        play_sound(sound_blocked);
        return;
    }
    const Cells old = piece_cells();
    std::int32_t& new_first = block_at(tx - ax, ty - ay);
    std::int32_t& new_centre = block_at(tx, ty);
    std::int32_t& new_last = block_at(tx + ax, ty + ay);
    new_first = *old.first;
    new_centre = *old.centre;
    new_last = *old.last;
    *old.first = 0;
    *old.centre = 0;
    *old.last = 0;
    // Old and new cells together, from the centre before the move.
    const int c0 = std::min(p.x, tx) - ax;
    const int r0 = std::min(p.y, ty) - ay;
    const int c1 = std::max(p.x, tx) + ax + 1;
    const int r1 = std::max(p.y, ty) + ay + 1;
    invalidate_cells(c0, r0, c1, r1, false);
    p.x = tx;
    p.y = ty;
}

}  // namespace

void press_right() {
    if (!can_move())
        return;
    if (is_horizontal(game_state.piece.direction)) {
        turn_toward_last();
        invalidate_piece();
    } else {
        shift(1, 0);
    }
}

void press_left() {
    if (!can_move())
        return;
    if (is_horizontal(game_state.piece.direction)) {
        turn_toward_first();
        invalidate_piece();
    } else {
        shift(-1, 0);
    }
}

void press_up() {
    if (!can_move())
        return;
    if (!is_horizontal(game_state.piece.direction)) {
        turn_toward_first();
        invalidate_piece();
    } else {
        shift(0, -1);
    }
}

void press_down() {
    if (!can_move())
        return;
    if (!is_horizontal(game_state.piece.direction)) {
        turn_toward_last();
        invalidate_piece();
    } else {
        shift(0, 1);
    }
}

void drop_piece() {
    if (!can_move())
        return;
    game_state.drop_requested = true;
    tick();
}

// A paused game holds its timer still rather than letting every tick return unused: a paused or
// minimised game wakes no more than one at its title. Resuming starts it afresh at the level's
// period, so the flight goes on from where it stood.
void toggle_pause() {
    GameState& g = game_state;
    if (g.paused) {
        show_score();
        g.paused = false;
        if (g.running)
            start_timer(g.tick_period);  // without a timer only a drop moves the piece
    } else {
        g.paused = true;
        if (g.running)
            stop_timer();
        show_pause_text();
    }
}

void end_game() {
    GameState& g = game_state;
    g.flying = false;
    g.running = false;
    stop_timer();
    show_message(load_text(text_game_over), load_text(text_product), MessageKind::info);
    g.busy = false;
    offer_result(g.score, g.level);
    g.level_complete = false;
}

void stop_game() {
    GameState& g = game_state;
    stop_timer();
    g.level_complete = false;
    g.busy = false;
    g.flying = false;
    g.running = false;
    offer_result(g.score, g.level);
}
