// The process-wide records and the board's lifetime.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <new>

#include "engine/engine.h"

// Creating a board first drops the old one, then allocates n * n zeroed cells for each array;
// failure leaves it empty with n at 0.
GameState game_state{};
Board board{};

bool create_board(int n) {
    release_board();
    if (n <= 0)
        return false;
    // Widened before multiplying, since 50000 * 50000 would overflow a 32-bit int.
    const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    try {
        board.blocks.assign(cells, 0);
        board.mutants.assign(cells, 0);
    } catch (const std::bad_alloc&) {
        release_board();
        return false;
    }
    // Set last, so a nonzero n means both arrays were filled.
    board.n = n;
    return true;
}

void release_board() {
    board.blocks = {};
    board.mutants = {};
    board.n = 0;
}
