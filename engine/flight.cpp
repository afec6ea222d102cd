// The timer tick: spawn, flight, landing, bonus countdown and the next spawn.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "engine/engine_internal.h"
#include "engine/window_services.h"

using namespace engine_ids;

namespace {

// Writes the next piece's blocks around the centre of the piece and names its cells.
void write_piece_blocks() {
    const Piece& p = game_state.piece;
    const NextPiece& next = game_state.next_piece;
    block_at(p.x, p.y) = next.centre;
    if (is_horizontal(p.direction)) {
        block_at(p.x - 1, p.y) = next.first;
        block_at(p.x + 1, p.y) = next.last;
        invalidate_cells(p.x - 1, p.y, p.x + 2, p.y + 1, false);
    } else {
        block_at(p.x, p.y - 1) = next.first;
        block_at(p.x, p.y + 1) = next.last;
        invalidate_cells(p.x, p.y - 1, p.x + 1, p.y + 2, false);
    }
}

// The direction comes from next_piece, so this has to run before draw_next_piece replaces it, and
// before write_piece_blocks, which lays the cells out along the piece's direction.
void centre_piece() {
    game_state.piece = {board.n / 2, board.n / 2, game_state.next_piece.direction};
}

// The leading block sits one cell ahead of the centre, so the cell to test is two ahead. The edge
// test comes first and short-circuits, which keeps block_at inside the board. With n = 20 flying
// right, a centre at 17 still looks at column 19, while at 18 the leading block is already on the
// edge and the piece lands.
bool lands(const Piece& p) {
    const int n = board.n;
    switch (p.direction) {
    case Direction::right: return p.x >= n - 2 || block_at(p.x + 2, p.y) != 0;
    case Direction::left: return p.x < 2 || block_at(p.x - 2, p.y) != 0;
    case Direction::up: return p.y < 2 || block_at(p.x, p.y - 2) != 0;
    case Direction::down: return p.y >= n - 2 || block_at(p.x, p.y + 2) != 0;
    }
    return true;
}

// One cell of flight: the three blocks move downstream, the cell behind them empties.
void fly_one_cell(Piece& p) {
    const int x = p.x;
    const int y = p.y;
    switch (p.direction) {
    case Direction::right:
        // Copying starts at the front, so each block is read before its cell is overwritten; the
        // reverse order would smear the rear block over the whole piece.
        block_at(x + 2, y) = block_at(x + 1, y);
        block_at(x + 1, y) = block_at(x, y);
        block_at(x, y) = block_at(x - 1, y);
        block_at(x - 1, y) = 0;
        invalidate_cells(x - 1, y, x + 3, y + 1, false);
        p.x = x + 1;
        break;
    case Direction::left:
        block_at(x - 2, y) = block_at(x - 1, y);
        block_at(x - 1, y) = block_at(x, y);
        block_at(x, y) = block_at(x + 1, y);
        block_at(x + 1, y) = 0;
        invalidate_cells(x - 2, y, x + 2, y + 1, false);
        p.x = x - 1;
        break;
    case Direction::up:
        block_at(x, y - 2) = block_at(x, y - 1);
        block_at(x, y - 1) = block_at(x, y);
        block_at(x, y) = block_at(x, y + 1);
        block_at(x, y + 1) = 0;
        invalidate_cells(x, y - 2, x + 1, y + 2, false);
        p.y = y - 1;
        break;
    case Direction::down:
        block_at(x, y + 2) = block_at(x, y + 1);
        block_at(x, y + 1) = block_at(x, y);
        block_at(x, y) = block_at(x, y - 1);
        block_at(x, y - 1) = 0;
        invalidate_cells(x, y - 1, x + 1, y + 3, false);
        p.y = y + 1;
        break;
    }
}

bool spawn_blocked() {
    const int c = board.n / 2;
    if (block_at(c, c) != 0)
        return true;
    if (is_horizontal(game_state.next_piece.direction))
        return block_at(c + 1, c) != 0 || block_at(c - 1, c) != 0;
    return block_at(c, c + 1) != 0 || block_at(c, c - 1) != 0;
}

}  // namespace

void tick() {
    GameState& g = game_state;
    if (g.paused || g.busy)
        return;
    g.busy = true;
    // Kept from before the loop, because landing clears drop_requested and land_piece still has to
    // know whether the piece was dropped.
    const bool dropped = g.drop_requested;

    if (!g.flying) {
        play_sound(sound_spawn);
        g.flying = true;
        centre_piece();
        write_piece_blocks();
        draw_next_piece();
        show_next_piece();
        g.busy = false;
        return;
    }

    // An ordinary tick goes round once. A drop keeps going round, one cell each time, until
    // lands() clears drop_requested; the same pass then lands the piece and puts out the next one,
    // which therefore does not drop too.
    for (;;) {
        if (lands(g.piece)) {
            g.drop_requested = false;
            g.flying = false;
        }
        if (g.flying) {
            fly_one_cell(g.piece);
        } else {
            if (!land_piece(dropped))
                return;  // the program is closing for lack of memory; busy stays set
            if (g.mutant_count <= 0) {
                g.level_complete = true;
                begin_level();
                return;
            }
            g.bonus -= 10;
            // Once the bonus is used up it is held at 0, so each further landing comes through
            // here and speeds the flight up again. A period of 100 becomes 85, and one of 10
            // becomes 1, not -5. The timer is restarted to take on the new period.
            if (g.bonus <= 0) {
                stop_timer();
                g.bonus = 0;
                g.tick_period = std::max(g.tick_period - 15, 1);
                start_timer(g.tick_period);  // without a timer only a drop moves the piece
            }
            show_bonus();
            centre_piece();
            // Checked before write_piece_blocks, which would overwrite whatever stands in the
            // three centre cells.
            if (spawn_blocked()) {
                game_over();
                return;
            }
            // The flag silences a single spawn sound and is used up here.
            if (g.mutant_sound_played)
                g.mutant_sound_played = false;
            else
                play_sound(sound_spawn);
            write_piece_blocks();
            g.flying = true;
            draw_next_piece();
            show_next_piece();
        }
        if (!g.drop_requested)
            break;
    }
    g.busy = false;
}
