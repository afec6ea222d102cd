#pragma once
// Shared by the engine's own files only.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine.h"

namespace engine_ids {
// Sounds and texts the engine names; the window maps them to its resources.
inline constexpr int sound_spawn = 119;
inline constexpr int sound_blocked = 120;
inline constexpr int sound_mutant = 121;

inline constexpr int text_product = 1;
inline constexpr int text_no_memory = 8;
inline constexpr int text_error = 10;
inline constexpr int text_no_timer = 12;
inline constexpr int text_game_over = 14;
inline constexpr int text_ready_for_level = 22;
inline constexpr int text_level_completed = 24;
}  // namespace engine_ids

inline bool is_horizontal(Direction d) { return static_cast<int>(d) < 2; }

inline bool inside(int x, int y) { return x >= 0 && y >= 0 && x < board.n && y < board.n; }

// The index of a cell in the board's layers (x and y inside the board).
inline std::size_t cell_index(int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(board.n) + static_cast<std::size_t>(x);
}
inline std::int32_t& block_at(int x, int y) { return board.blocks[cell_index(x, y)]; }
inline std::int32_t& mutant_at(int x, int y) { return board.mutants[cell_index(x, y)]; }

struct Step {
    int dx, dy;
};

inline Step unit_step(Direction d) {
    switch (d) {
    case Direction::right: return {1, 0};
    case Direction::left: return {-1, 0};
    case Direction::up: return {0, -1};
    case Direction::down: return {0, 1};
    }
    return {0, 0};
}

// Fault injection for tests: the number of slide lists that can still be had before the next
// one fails as if memory had run out; negative means never.
namespace engine_testing {
extern int slide_lists_before_failure;
}
