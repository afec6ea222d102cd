// The engine's own generator: the classic linear congruential one, so that a seed always gives
// the same game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine.h"

void seed_random(std::uint32_t seed) { game_state.random_state = seed; }

int next_random() {
    game_state.random_state = game_state.random_state * 214013u + 2531011u;
    return static_cast<int>((game_state.random_state >> 16) & 0x7FFFu);
}

int random_below(int k) {
    const int r = next_random();
    // r * k fits easily: r < 32768 and k is a board size or a type count.
    return static_cast<int>(static_cast<long long>(r) * k / 32768);
}

void draw_next_piece() {
    NextPiece& next = game_state.next_piece;
    next.first = random_below(game_state.type_count) + 1;
    next.centre = random_below(game_state.type_count) + 1;
    next.last = random_below(game_state.type_count) + 1;
    next.direction = static_cast<Direction>(random_below(4));
}
