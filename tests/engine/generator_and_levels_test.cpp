// Engine: the random generator, the next piece, level setup and progression.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/engine/recorder.h"

using ::testing::ElementsAre;

namespace {

// The ring is the distance to the nearest edge, 0 for the border cells. On a board of 13, (3, 11)
// has the distances 3, 11, 9 and 1 and so lies in ring 1.
int ring_of(int x, int y) {
    const int n = board.n;
    return std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
}

// Mutants are counted too, because each is also a block, and so would be the cells of a flying
// piece. The handicap blocks alone are this count less count_mutants().
int count_blocks() {
    int c = 0;
    for (int v : board.blocks)
        c += v != 0;
    return c;
}

int count_mutants() {
    int c = 0;
    for (int v : board.mutants)
        c += v != 0;
    return c;
}

// Completes the running level as the tick does when the last mutant is gone.
void complete_level() {
    // This flag is what makes begin_level go on to the next level and keep the score. Without it
    // the same call starts a new game at level 0 with score 0.
    game_state.level_complete = true;
    begin_level();
}

}  // namespace

// Fixed numbers pin the generator itself. The other tests draw their boards from seeds, so a
// change of the sequence would change those boards as well.
TEST(engine_generator, SequenceAfterSeedZero) {
    reset_engine();
    seed_random(0);
    std::vector<int> values;
    for (int i = 0; i < 5; ++i)
        values.push_back(next_random());
    EXPECT_THAT(values, ElementsAre(38, 7719, 21238, 2437, 8855));
}

TEST(engine_generator, RandomBelowStaysInRangeAndConsumesOneValue) {
    reset_engine();
    seed_random(12345);
    std::set<int> seen4, seen18;
    for (int i = 0; i < 20000; ++i) {
        seen4.insert(random_below(4));
        seen18.insert(random_below(18));
    }
    EXPECT_EQ(seen4, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(seen18.size(), 18u);
    EXPECT_EQ(*seen18.rbegin(), 17);

    // A limit of 0 gives 0 but still uses up one value: the state afterwards equals that after a
    // single next_random(). Skipping the draw would shift everything drawn later from the same
    // seed.
    seed_random(7);
    EXPECT_EQ(random_below(0), 0);
    const std::uint32_t after_one = game_state.random_state;
    seed_random(7);
    next_random();
    EXPECT_EQ(game_state.random_state, after_one);
}

TEST(engine_generator, NextPieceBeforeAnyGameIsThreeBlocksOfTypeOne) {
    reset_engine();
    std::set<int> directions;
    // Fifty seeds are enough for all four directions to turn up, while the three blocks stay at
    // type 1 because no level has been set up.
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        seed_random(seed);
        draw_next_piece();
        EXPECT_EQ(game_state.next_piece.first, 1);
        EXPECT_EQ(game_state.next_piece.centre, 1);
        EXPECT_EQ(game_state.next_piece.last, 1);
        directions.insert(static_cast<int>(game_state.next_piece.direction));
    }
    EXPECT_EQ(directions.size(), 4u);
}

TEST(engine_board, CentreOfEvenAndOddBoards) {
    // The centre is n / 2 in whole numbers, so 20 and 21 both give 10. On the even board that
    // leaves ten cells before the centre and nine after it.
    for (int n : {20, 21}) {
        reset_engine(n);
        seed_random(3);
        begin_level();
        tick();  // the first tick spawns at the centre
        EXPECT_EQ(game_state.piece.x, 10);
        EXPECT_EQ(game_state.piece.y, 10);
    }
}

TEST(engine_begin_level, NewGameCallsInOrder) {
    reset_engine();
    seed_random(1);
    begin_level();
    // The first show_score belongs to the game being left, which is empty after the reset, and the
    // second to the new one. The timer is stopped before the board is set up and started last, so
    // no tick can meet a half-built level.
    EXPECT_THAT(recorder.calls,
                ElementsAre("show_score(0)", "stop_timer", "show_title", "show_score(0)", "show_bonus(135)",
                            "invalidate_board(0)", "show_next_piece", "start_timer(900)"));
    EXPECT_TRUE(game_state.running);
    EXPECT_FALSE(game_state.flying);
    EXPECT_FALSE(game_state.level_complete);
    EXPECT_EQ(count_mutants(), 1);
    // Five handicap blocks and one mutant.
    EXPECT_EQ(count_blocks(), 6);
}

TEST(engine_begin_level, ProgressionWithDefaultSettings) {
    struct Row {
        int handicap_count, mutant_count, type_count, tick_period, bonus;
    };
    // Each level adds two handicap blocks, a mutant and a type and takes 20 ms off the period. The
    // bonuses fit 21 * handicap + 10 * (m * m + 2 * m) for m mutants: the second row gives 147 +
    // 10 * (4 + 4) = 227.
    const Row expected[] = {{5, 1, 3, 900, 135}, {7, 2, 4, 880, 227}, {9, 3, 5, 860, 339}, {11, 4, 6, 840, 471}};
    reset_engine(21);
    seed_random(99);
    begin_level();
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        if (level > 0)
            complete_level();
        const GameState& g = game_state;
        EXPECT_EQ(g.level, level);
        EXPECT_EQ(g.handicap_count, expected[level].handicap_count);
        EXPECT_EQ(g.mutant_count, expected[level].mutant_count);
        EXPECT_EQ(g.type_count, expected[level].type_count);
        EXPECT_EQ(g.tick_period, expected[level].tick_period);
        EXPECT_EQ(g.bonus, expected[level].bonus);
        EXPECT_EQ(count_mutants(), expected[level].mutant_count);
        EXPECT_EQ(count_blocks(), expected[level].handicap_count + expected[level].mutant_count);
    }
}

TEST(engine_begin_level, NextLevelAddsLeftoverBonusBeforeTheMessage) {
    reset_engine();
    seed_random(5);
    begin_level();
    game_state.score = 300;
    game_state.bonus = 50;
    recorder.clear();
    complete_level();
    // The 50 points left are added first, so the player sees 350 before the message box. The level
    // is counted from 0 and is already raised to 1, which the message shows as Level 2.
    EXPECT_THAT(recorder.calls,
                ElementsAre("show_score(350)", "stop_timer", "show_title",
                            "show_message(Ready for Level 2 ?|Level completed !!!|info)", "show_bonus(227)",
                            "invalidate_board(0)", "show_next_piece", "start_timer(880)"));
    EXPECT_EQ(game_state.score, 350);

    settings.german = 1;
    complete_level();
    // The two escapes are the UTF-8 bytes of the German u umlaut. The r after them is no
    // hexadecimal digit, so it ends the second escape.
    EXPECT_EQ(recorder.messages.back(), "Fertig f\xC3\xBCr Level 3 ?|Level geschafft !!!");
}

TEST(engine_begin_level, NewGameAbandonsTheRunningGame) {
    reset_engine();
    seed_random(5);
    begin_level();
    complete_level();
    game_state.score = 500;
    game_state.bonus = 40;
    recorder.clear();
    begin_level();
    EXPECT_EQ(recorder.count_prefix("offer_result"), 0);
    EXPECT_EQ(game_state.level, 0);
    EXPECT_EQ(game_state.score, 0);
    // The first show_score shows the old score with the bonus left; the second the new game's 0.
    EXPECT_EQ(recorder.calls[0], "show_score(540)");
    EXPECT_EQ(recorder.count("show_score(0)"), 1);
}

TEST(engine_begin_level, TickPeriodBySpeedAndLevel) {
    struct Case {
        int speed, level, period;
    };
    // The periods follow 900 / speed - 20 * level and never go below 1. Speed 3 gives 300 - 280 =
    // 20 at level 14, while level 15 would give 0 and is raised to 1.
    const Case cases[] = {{1, 0, 900}, {2, 0, 450}, {3, 0, 300}, {3, 14, 20}, {3, 15, 1}, {3, 40, 1}, {1, 44, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " level " << c.level);
        reset_engine();
        settings.speed = c.speed;
        seed_random(1);
        begin_level();
        if (c.level > 0) {
            // complete_level() raises the level by one, so the level before the wanted one is set.
            game_state.level = c.level - 1;
            complete_level();
        }
        EXPECT_EQ(game_state.tick_period, c.period);
        EXPECT_EQ(recorder.timer_period, c.period);
    }
}

TEST(engine_begin_level, NoTimerClosesTheProgram) {
    reset_engine();
    recorder.timer_available = false;
    begin_level();
    // Only the end of the list matters, as the calls of the level setup come before it. The failed
    // start must be the last attempt, followed by the warning and the closing of the window.
    const std::vector<std::string> tail(recorder.calls.end() - 3, recorder.calls.end());
    EXPECT_THAT(tail, ElementsAre("start_timer(900)", "show_message(no timer|An error occured !|warning)",
                                  "close_main_window"));
    EXPECT_FALSE(game_state.level_complete);
}

TEST(engine_place_random_blocks, BlocksLieInTheOuterRingsOfTheLevel) {
    // N = 13: the first level uses rings 0 and 1, later levels rings 0 to 2 (n / 2 - 4).
    for (int level : {0, 1, 5}) {
        SCOPED_TRACE(level);
        std::set<int> rings;
        // Forty boards are collected before the comparison, which fails for a ring that is never
        // used as well as for one too far in.
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            reset_engine(13);
            settings.handicap = 10;
            seed_random(seed);
            begin_level();
            if (level > 0) {
                game_state.level = level - 1;
                complete_level();
            }
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 13; ++x)
                    if (cell(x, y) != 0)
                        rings.insert(ring_of(x, y));
            ASSERT_EQ(check_invariants(), "");
        }
        EXPECT_EQ(rings, level == 0 ? (std::set<int>{0, 1}) : (std::set<int>{0, 1, 2}));
    }
}

TEST(engine_place_random_blocks, HandicapIsLimitedToHalfTheBoard) {
    reset_engine(13);
    settings.handicap = 10;
    seed_random(8);
    begin_level();
    // The level's increase of 5 brings 90 to 95, which is cut to 169 / 2 = 84 in whole numbers.
    // The fifth level has 5 mutants, and these are not part of the limit.
    game_state.handicap_count = 90;
    game_state.level = 3;
    complete_level();
    EXPECT_EQ(game_state.handicap_count, 84);
    EXPECT_EQ(count_blocks() - count_mutants(), 84);
    EXPECT_EQ(count_mutants(), 5);
    // The limited value is the base of the next level's increase, and the bonus used it before
    // the limit: 13 * 95 + (25 + 10) * 10.
    EXPECT_EQ(game_state.bonus, 13 * 95 + 350);
}

TEST(engine_place_random_blocks, FullBandEndsTheSetupAndCountsOnlyPlacedMutants) {
    // N = 13 holds 120 band cells from the second level on: 84 handicap blocks leave room for
    // 36 of the 45 mutants asked for.
    reset_engine(13);
    settings.handicap = 10;
    settings.mutants = 5;
    seed_random(4);
    begin_level();
    game_state.handicap_count = 84;
    game_state.level = 39;
    complete_level();
    EXPECT_EQ(count_blocks(), 120);
    EXPECT_EQ(count_mutants(), 36);
    // mutant_count has to be the number really placed. With the 45 asked for it would not reach 0
    // when the last mutant on the board is gone, and the level could not be completed.
    EXPECT_EQ(game_state.mutant_count, 36);
}

TEST(engine_begin_level, TypeCountStopsAtEighteen) {
    reset_engine();
    settings.types = 18;
    seed_random(2);
    begin_level();
    // One more type per level would make 19 here, but the count stays at 18.
    complete_level();
    EXPECT_EQ(game_state.type_count, 18);
    for (int v : board.blocks)
        EXPECT_LE(v, 18);
}

TEST(engine_begin_level, UnboundedSettingsNeverBreakTheEngine) {
    // Only a hand-edited store could hold these; the engine must stay sound on its own.
    reset_engine(13);
    settings.speed = 0;
    settings.types = 40;
    seed_random(6);
    begin_level();
    // Speed 0 gives the same period as speed 1.
    EXPECT_EQ(game_state.tick_period, 900);
    EXPECT_EQ(game_state.type_count, 18);
    EXPECT_EQ(check_invariants(), "");
}

TEST(engine_game_over, CallsInOrder) {
    reset_engine();
    game_state.running = true;
    game_state.flying = true;
    game_state.busy = true;
    game_state.score = 77;
    game_state.level = 2;
    game_over();
    // The timer stops before the message appears, so no tick is started while it is shown. The
    // result comes last, with score and level unchanged.
    EXPECT_THAT(recorder.calls,
                ElementsAre("stop_timer", "show_message(End of Game ...|Whirlytiles '97|info)", "offer_result(77,2)"));
    EXPECT_FALSE(game_state.running);
    EXPECT_FALSE(game_state.flying);
    EXPECT_FALSE(game_state.busy);
}
