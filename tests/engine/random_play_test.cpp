// Random play over many seeds and board sizes: whatever the player does, the board holds only
// plain blocks between operations, mutant marks sit on blocks, the flying piece is whole and
// inside the board, the next piece is valid and no tick is left busy.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/engine/recorder.h"

namespace {

struct PlayTally {
    int games = 0;
    int levels = 0;
    int landings_with_points = 0;
};

void play(int n, std::uint32_t seed, int operations, PlayTally& run) {
    reset_engine(n);
    settings.types = 3 + static_cast<int>(seed % 4);
    settings.mutants = 1 + static_cast<int>(seed % 5);
    settings.handicap = 2 + static_cast<int>(seed % 9);
    seed_random(seed);
    draw_next_piece();
    std::uint32_t choice = seed * 2654435761u + 1;
    for (int i = 0; i < operations; ++i) {
        choice = choice * 1103515245u + 12345u;
        const unsigned op = (choice >> 16) % 100;
        const int level = game_state.level;
        const int score = game_state.score;
        if (!game_state.running || op == 0) {
            begin_level();
            ++run.games;
        } else if (op < 45) {
            tick();
        } else if (op < 55) {
            press_right();
        } else if (op < 65) {
            press_left();
        } else if (op < 75) {
            press_up();
        } else if (op < 85) {
            press_down();
        } else if (op < 95) {
            drop_piece();
        } else if (op < 98) {
            toggle_pause();
        } else {
            end_game();
        }
        if (game_state.running && game_state.level > level)
            ++run.levels;
        if (game_state.score > score)
            ++run.landings_with_points;
        recorder.calls.clear();
        const std::string broken = check_invariants();
        ASSERT_EQ(broken, "") << "n " << n << " seed " << seed << " operation " << i;
        ASSERT_LE(game_state.type_count, 18);
        ASSERT_GE(game_state.mutant_count, 0);
    }
}

}  // namespace

TEST(engine_random_play, InvariantsHoldOnEveryBoardSize) {
    int levels = 0;
    for (int n : {13, 21, 41}) {
        PlayTally run;
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            play(n, seed, 3000, run);
            if (testing::Test::HasFatalFailure())
                return;
        }
        // The soak must really play: games end and groups get removed.
        EXPECT_GT(run.games, 60) << n;
        EXPECT_GT(run.landings_with_points, 100) << n;
        levels += run.levels;
    }
    // Random play completes levels only on the small board, but it must get there.
    EXPECT_GT(levels, 0);
}
