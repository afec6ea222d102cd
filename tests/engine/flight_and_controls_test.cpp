// Engine: the spawn, the flight and its landing test, and every player control.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/recorder.h"

using ::testing::ElementsAre;

namespace {

// A running game on an empty board of side n, with one mutant out of the way and a known next
// piece, as after the first spawn of a level.
void running_game(int n) {
    reset_engine(n);
    game_state.running = true;
    game_state.type_count = 3;
    game_state.mutant_count = 1;
    // A high bonus keeps the speed-up far off: a landing takes ten away, so the first one shows
    // 990.
    game_state.bonus = 1000;
    game_state.tick_period = 900;
    game_state.next_piece = {1, 2, 3, Direction::up};
    // A mutant is stored twice, as a block and as a mark of the same type in board.mutants, so
    // both cells are set together. The single mark agrees with mutant_count, and the bottom left
    // corner is off the lines the pieces of these tests fly along.
    cell(0, n - 1) = 3;
    mutant(0, n - 1) = 3;
}

}  // namespace

TEST(engine_tick, FirstTickSpawnsAtTheCentre) {
    reset_engine(21);
    seed_random(11);
    begin_level();
    // The spawn uses up next_piece and a new one is shown in the same tick, so the expected piece
    // has to be copied before the tick runs.
    const NextPiece next = game_state.next_piece;
    recorder.clear();
    tick();
    ASSERT_TRUE(game_state.flying);
    EXPECT_EQ(game_state.piece.x, 10);
    EXPECT_EQ(game_state.piece.direction, next.direction);
    EXPECT_EQ(cell(10, 10), next.centre);
    // Right and left are the direction values below 2, so h means a horizontal bar. The first
    // block has the smaller coordinate and the last the larger whichever way the bar flies, here
    // (9, 10) and (11, 10) or (10, 9) and (10, 11).
    const bool h = static_cast<int>(next.direction) < 2;
    EXPECT_EQ(h ? cell(9, 10) : cell(10, 9), next.first);
    EXPECT_EQ(h ? cell(11, 10) : cell(10, 11), next.last);
    // The right and bottom edges of an invalidated rectangle are exclusive: 9,10,12,11 covers
    // columns 9 to 11 of row 10, exactly the new bar. ElementsAre also fixes the order, with the
    // sound first.
    EXPECT_THAT(recorder.calls, ElementsAre("play_sound(119)",
                                            h ? "invalidate_cells(9,10,12,11,0)" : "invalidate_cells(10,9,11,12,0)",
                                            "show_next_piece"));
    EXPECT_FALSE(game_state.busy);
}

TEST(engine_tick, FlightStepsAndLandingPlaces) {
    struct Case {
        int n;
        Direction d;
        int x, y;            // start
        int land_x, land_y;  // centre where it lands
        int steps;
        const char* first_step_cells;
    };
    // A bar reaches one cell to each side of its centre, so on a side of 13 it stops at centre 11
    // or 1, five steps from 6. One step repaints the old and the new place together: flying right
    // from 6 it leaves columns 5 to 7 for 6 to 8, hence 5,6,9,7.
    const Case cases[] = {
        {13, Direction::right, 6, 6, 11, 6, 5, "invalidate_cells(5,6,9,7,0)"},
        {13, Direction::left, 6, 6, 1, 6, 5, "invalidate_cells(4,6,8,7,0)"},
        {13, Direction::up, 6, 6, 6, 1, 5, "invalidate_cells(6,4,7,8,0)"},
        {13, Direction::down, 6, 6, 6, 11, 5, "invalidate_cells(6,5,7,9,0)"},
        {21, Direction::right, 10, 10, 19, 10, 9, "invalidate_cells(9,10,13,11,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.d));
        running_game(c.n);
        put_piece(c.x, c.y, c.d, 1, 2, 3);
        for (int i = 0; i < c.steps; ++i) {
            recorder.clear();
            tick();
            ASSERT_EQ(check_invariants(), "");
            if (i == 0) {
                EXPECT_THAT(recorder.calls, ElementsAre(c.first_step_cells));
            }
        }
        // After the last step the piece touches the edge but is still flying; the landing takes
        // one more tick, which finds no free cell ahead.
        EXPECT_EQ(game_state.piece.x, c.land_x);
        EXPECT_EQ(game_state.piece.y, c.land_y);
        recorder.clear();
        tick();  // lands here and the next piece spawns at the centre
        // Blocks 1, 2 and 3 form no group, so the landing itself makes no window call and the
        // bonus countdown from 1000 to 990 is the first thing recorded.
        EXPECT_EQ(recorder.calls.front(), "show_bonus(990)");
        EXPECT_EQ(game_state.piece.x, c.n / 2);
        const bool h = static_cast<int>(c.d) < 2;
        EXPECT_EQ(h ? cell(c.land_x - 1, c.land_y) : cell(c.land_x, c.land_y - 1), 1);
        EXPECT_EQ(h ? cell(c.land_x + 1, c.land_y) : cell(c.land_x, c.land_y + 1), 3);
    }
}

TEST(engine_tick, LandsAgainstBlocksInItsRow) {
    // The bar starts on columns 3 to 5 and the block at column 9 stops it on 6 to 8, that is at
    // centre 7 after three ticks. The two 2s that then meet are too few for a group, so nothing is
    // removed.
    running_game(13);
    cell(9, 6) = 2;
    cell(10, 6) = 3;
    put_piece(4, 6, Direction::right, 1, 1, 2);
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(game_state.piece.x, 7);
    tick();
    EXPECT_EQ(cell(8, 6), 2);  // landed: 1 1 2 then 2 3
    // The piece fields already describe the next piece here: centre 13 / 2 = 6 and the direction
    // up set in running_game.
    EXPECT_EQ(game_state.piece.x, 6);
    EXPECT_EQ(game_state.piece.direction, Direction::up);
}

TEST(engine_tick, BonusCountdownThenSpeedUp) {
    reset_engine(21);
    seed_random(1);
    begin_level();
    ASSERT_EQ(game_state.bonus, 135);
    // Land fourteen pieces at once at the right edge, on a board kept free of groups.
    for (int landing = 1; landing <= 15; ++landing) {
        // Clearing the board also takes away the piece that the previous tick spawned and the bar
        // that it landed. One mutant is put back in the corner, away from the landings.
        std::fill(board.blocks.begin(), board.blocks.end(), 0);
        std::fill(board.mutants.begin(), board.mutants.end(), 0);
        cell(0, 0) = 1;
        mutant(0, 0) = 1;
        // Centre 19 puts the last block on column 20, the edge of a board of 21, so a single tick
        // is a whole landing.
        put_piece(19, 5, Direction::right, 1, 2, 3);
        recorder.clear();
        tick();
        // Thirteen landings leave 135 - 130 = 5, and the speed does not change while any bonus is
        // left.
        if (landing < 14) {
            EXPECT_EQ(game_state.bonus, 135 - 10 * landing);
            EXPECT_EQ(game_state.tick_period, 900);
        }
        // The fourteenth landing would give 5 - 10 = -5, which is cut to 0. The same landing
        // shortens the period by 15 ms, from 900 to 885, and the timer must be stopped and started
        // again to take up the new period.
        if (landing == 14) {
            EXPECT_EQ(game_state.bonus, 0);
            EXPECT_EQ(game_state.tick_period, 885);
            EXPECT_THAT(recorder.calls, testing::IsSupersetOf({"stop_timer", "start_timer(885)", "show_bonus(0)"}));
        }
        // With the bonus already at 0 a further landing takes off another 15 ms.
        if (landing == 15) {
            EXPECT_EQ(game_state.tick_period, 870);
        }
    }
    EXPECT_EQ(recorder.timer_period, 870);
}

TEST(engine_tick, LastMutantStartsTheNextLevelFromInsideTheTick) {
    running_game(21);
    // The corner mutant is replaced by one of type 2 at (18, 4), so it is the last of the level.
    // The bar of three 2s on columns 15 to 17 already touches it and makes a group of four in the
    // next tick.
    cell(0, 20) = 0;
    mutant(0, 20) = 0;
    cell(18, 4) = 2;
    mutant(18, 4) = 2;
    put_piece(16, 4, Direction::right, 2, 2, 2);
    game_state.bonus = 60;
    game_state.score = 5;
    tick();
    EXPECT_EQ(game_state.level, 1);
    // The old 5 points, 4 for the group of four, 10 for the mutant and the whole leftover bonus of
    // 60 make 79. Had the landing counted the bonus down first, only 50 would have been added.
    EXPECT_EQ(game_state.score, 5 + 4 + 10 + 60);
    EXPECT_THAT(recorder.calls, testing::Contains("show_message(Ready for Level 2 ?|Level completed !!!|info)"));
    EXPECT_EQ(recorder.count("show_bonus(50)"), 0);  // no countdown in that tick
    // The new level has no piece yet; its first spawn waits for the next tick.
    EXPECT_FALSE(game_state.flying);
    EXPECT_FALSE(game_state.busy);

    // The first spawn of the level sounds; the one after its first landing does not.
    recorder.clear();
    tick();
    EXPECT_EQ(recorder.count("play_sound(119)"), 1);
    auto land_at_the_edge = [] {
        std::fill(board.blocks.begin(), board.blocks.end(), 0);
        std::fill(board.mutants.begin(), board.mutants.end(), 0);
        cell(0, 0) = 1;
        mutant(0, 0) = 1;
        put_piece(19, 5, Direction::right, 1, 2, 3);
        recorder.clear();
        tick();
    };
    // Removing the mutant set mutant_sound_played in the level before. The spawn after this
    // landing stays silent on its account and leaves the flag false, so the next landing's spawn
    // sounds again.
    land_at_the_edge();
    EXPECT_EQ(recorder.count("play_sound(119)"), 0);
    EXPECT_FALSE(game_state.mutant_sound_played);
    land_at_the_edge();
    EXPECT_EQ(recorder.count("play_sound(119)"), 1);
}

TEST(engine_tick, SpawnTestLooksOnlyAlongTheNextDirection) {
    struct Case {
        Direction next;
        bool blocked;
    };
    for (const Case& c : {Case{Direction::up, false}, Case{Direction::down, false}, Case{Direction::left, true},
                          Case{Direction::right, true}}) {
        running_game(21);
        game_state.next_piece.direction = c.next;
        game_state.score = 33;
        // The bar is already at the right edge, so the tick lands it and at once tests the room
        // for the next piece. A vertical piece needs (10, 9) and (10, 11), which are free; a
        // horizontal one needs (9, 10), which is taken, and the game ends with the score still 33.
        put_piece(19, 3, Direction::right, 1, 2, 3);
        cell(9, 10) = 2;  // left of the centre only
        recorder.clear();
        tick();
        EXPECT_EQ(recorder.count("offer_result(33,0)"), c.blocked ? 1 : 0) << static_cast<int>(c.next);
        EXPECT_EQ(game_state.running, !c.blocked);
        EXPECT_FALSE(game_state.busy);
    }
}

TEST(engine_tick, DropLandsInOneCallWithDoubledPoints) {
    running_game(21);
    for (int x = 17; x <= 20; ++x)
        cell(x, 10) = 0;
    cell(19, 10) = 2;
    cell(20, 10) = 2;
    // The bar goes from centre 10 to 17, seven steps, and lies on columns 16 to 18 against the 2s
    // on 19 and 20. The four 2s are worth 4 points, doubled for a drop, and the 1 left on column
    // 16 slides four cells to the edge.
    put_piece(10, 10, Direction::right, 1, 2, 2);
    recorder.clear();
    drop_piece();
    EXPECT_FALSE(game_state.drop_requested);
    EXPECT_EQ(game_state.score, 2 * 4);
    // Seven flight steps that only invalidate (the board is painted at the landing's first
    // repaint), four removed cells, four slide cycles of two cells each, the next spawn.
    EXPECT_EQ(recorder.count_prefix("invalidate_cells"), 7 + 4 + 8 + 1);
    EXPECT_EQ(recorder.count("repaint_now"), 5);
    EXPECT_EQ(cell(20, 10), 1);
    EXPECT_EQ(game_state.piece.x, 10);  // the next piece
    EXPECT_FALSE(game_state.busy);
}

TEST(engine_tick, PausedOrBusyDoesNothing) {
    // Just one of the two flags is set in each round, so each must stop tick and drop_piece
    // without help from the other.
    for (bool paused : {true, false}) {
        running_game(13);
        put_piece(6, 6, Direction::right, 1, 2, 3);
        game_state.paused = paused;
        game_state.busy = !paused;
        const auto blocks = board.blocks;
        tick();
        drop_piece();
        EXPECT_EQ(board.blocks, blocks);
        EXPECT_TRUE(recorder.calls.empty());
    }
}

TEST(engine_controls, TurningRotatesTheThreeBlocks) {
    struct Case {
        Direction d;
        void (*press)();
        int times;
        const char* expected;  // first centre last
    };
    // A key along the bar's own line turns the blocks by one place toward the key's side, and the
    // block pushed off that end comes in at the other: press_right makes 1 2 3 into 3 1 2. Three
    // presses restore the order.
    const Case cases[] = {
        {Direction::right, press_right, 1, "3 1 2"}, {Direction::right, press_left, 1, "2 3 1"},
        {Direction::left, press_right, 3, "1 2 3"},  {Direction::up, press_up, 1, "2 3 1"},
        {Direction::down, press_down, 1, "3 1 2"},   {Direction::up, press_down, 2, "2 3 1"},
    };
    for (const Case& c : cases) {
        running_game(13);
        put_piece(6, 6, c.d, 1, 2, 3);
        for (int i = 0; i < c.times; ++i)
            c.press();
        const bool h = static_cast<int>(c.d) < 2;
        const std::string got = std::to_string(h ? cell(5, 6) : cell(6, 5)) + " " + std::to_string(cell(6, 6)) + " " +
                                std::to_string(h ? cell(7, 6) : cell(6, 7));
        EXPECT_EQ(got, c.expected) << static_cast<int>(c.d);
        EXPECT_EQ(recorder.calls.front(), h ? "invalidate_cells(5,6,8,7,0)" : "invalidate_cells(6,5,7,8,0)");
        EXPECT_EQ(recorder.count_prefix("play_sound"), 0);
    }
}

TEST(engine_controls, ShiftingMovesTheBarAcrossItsLine) {
    struct Case {
        Direction d;
        void (*press)();
        int x, y;  // start centre
        const char* cells;
        int new_x, new_y;
    };
    // A key across the bar's line moves all three blocks sideways and keeps the direction. The one
    // rectangle joins both places: a vertical bar going from column 6 to 7 covers columns 6 and 7
    // on rows 5 to 7, hence 6,5,8,8.
    const Case cases[] = {
        {Direction::up, press_right, 6, 6, "invalidate_cells(6,5,8,8,0)", 7, 6},
        {Direction::down, press_left, 6, 6, "invalidate_cells(5,5,7,8,0)", 5, 6},
        {Direction::right, press_up, 6, 6, "invalidate_cells(5,5,8,7,0)", 6, 5},
        {Direction::left, press_down, 6, 6, "invalidate_cells(5,6,8,8,0)", 6, 7},
    };
    for (const Case& c : cases) {
        running_game(13);
        put_piece(c.x, c.y, c.d, 1, 2, 3);
        c.press();
        EXPECT_THAT(recorder.calls, ElementsAre(c.cells));
        EXPECT_EQ(game_state.piece.x, c.new_x);
        EXPECT_EQ(game_state.piece.y, c.new_y);
        EXPECT_EQ(game_state.piece.direction, c.d);
        EXPECT_EQ(cell(c.new_x, c.new_y), 2);
        EXPECT_EQ(cell(c.x, c.y), 0);
        EXPECT_EQ(check_invariants(), "");
    }
}

TEST(engine_controls, ShiftRefusedAtTheEdgeOrByABlock) {
    struct Case {
        Direction d;
        void (*press)();
        int x, y;
        int bx, by;  // a block in the way, or -1
    };
    // In the last two cases the block stands beside an end of the bar and not beside its centre,
    // so all three target cells must be free. (7, 5) is next to the first block, (7, 7) below the
    // last.
    const Case cases[] = {
        {Direction::right, press_up, 6, 0, -1, -1},   {Direction::left, press_down, 6, 12, -1, -1},
        {Direction::up, press_right, 12, 6, -1, -1},  {Direction::down, press_left, 0, 6, -1, -1},
        {Direction::up, press_right, 6, 6, 7, 5},     {Direction::right, press_down, 6, 6, 7, 7},
    };
    for (const Case& c : cases) {
        running_game(13);
        put_piece(c.x, c.y, c.d, 1, 2, 3);
        if (c.bx >= 0)
            cell(c.bx, c.by) = 3;
        const auto blocks = board.blocks;
        c.press();
        EXPECT_THAT(recorder.calls, ElementsAre("play_sound(120)"));
        EXPECT_EQ(board.blocks, blocks);
        EXPECT_EQ(game_state.piece.x, c.x);
    }
}

TEST(engine_controls, MovesDoNothingWhilePausedOrWithoutAPiece) {
    // The bar stays on the board in every variant, so only the flags can hold the keys back. The
    // refusal sound must not be heard either.
    for (int variant = 0; variant < 3; ++variant) {
        running_game(13);
        put_piece(6, 6, Direction::up, 1, 2, 3);
        if (variant == 0)
            game_state.paused = true;
        if (variant == 1)
            game_state.flying = false;  // between New Game and the first tick
        if (variant == 2) {
            game_state.flying = false;
            game_state.running = false;
        }
        const auto blocks = board.blocks;
        for (auto press : {press_right, press_left, press_up, press_down, drop_piece})
            press();
        EXPECT_EQ(board.blocks, blocks);
        EXPECT_TRUE(recorder.calls.empty()) << variant;
    }
}

TEST(engine_controls, PauseWorksWithOrWithoutAGame) {
    reset_engine(13);
    // No game is running, so neither call touches the timer. Resuming shows the score again in
    // place of the pause text.
    toggle_pause();
    EXPECT_TRUE(game_state.paused);
    toggle_pause();
    EXPECT_FALSE(game_state.paused);
    EXPECT_THAT(recorder.calls, ElementsAre("show_pause_text", "show_score(0)"));

    // begin_level always starts unpaused
    toggle_pause();
    begin_level();
    EXPECT_FALSE(game_state.paused);
}

TEST(engine_controls, EndGameTwiceOffersTheSameResultTwice) {
    running_game(13);
    game_state.score = 120;
    game_state.level = 3;
    game_state.busy = true;
    end_game();
    EXPECT_THAT(recorder.calls,
                ElementsAre("stop_timer", "show_message(End of Game ...|Whirlytiles '97|info)", "offer_result(120,3)"));
    EXPECT_FALSE(game_state.running);
    EXPECT_FALSE(game_state.busy);
    // Nothing guards against a second call. Score and level outlive the end of the game, so the
    // same result is offered again.
    end_game();
    EXPECT_EQ(recorder.count("offer_result(120,3)"), 2);
}

TEST(engine_controls, StopGameEndsWithoutAMessage) {
    running_game(13);
    game_state.score = 9;
    game_state.level_complete = true;
    game_state.paused = true;
    stop_game();
    EXPECT_THAT(recorder.calls, ElementsAre("stop_timer", "offer_result(9,0)"));
    EXPECT_FALSE(game_state.running || game_state.flying || game_state.busy || game_state.level_complete);
    EXPECT_TRUE(game_state.paused);  // the caller restores the pause state
}

// Pause and resume at any step of play leave the game exactly where an unpaused one is, and the
// timer is stopped in between, then back at the game's period.
TEST(engine_controls, PauseStopsTheTimerAndResumeGoesOnAsBefore) {
    constexpr int steps = 40;  // several flights on a small board, at 1 ms up to its end
    struct Snapshot {
        std::vector<std::int32_t> blocks, mutants;
        int score, bonus, x, y;
        bool flying;
        bool operator==(const Snapshot&) const = default;
    };
    const auto snapshot = [] {
        const GameState& g = game_state;
        return Snapshot{board.blocks, board.mutants, g.score, g.bonus, g.piece.x, g.piece.y, g.flying};
    };
    // Each run has to start from the same seed and settings, or its snapshots could not be
    // compared. begin_level starts a timer with its own period, so that one is stopped and
    // replaced by the period under test.
    const auto start = [](int period) {
        reset_engine(13);
        seed_random(4711);
        begin_level();
        stop_timer();
        game_state.tick_period = period;
        start_timer(period);
    };
    for (int period : {1, 900}) {
        start(period);
        // The unpaused run is the reference: expected[i] is the state after i + 1 ticks.
        std::vector<Snapshot> expected;
        for (int i = 0; i < steps; ++i) {
            tick();
            expected.push_back(snapshot());
        }
        // Every step gets its turn as the place of the pause, each time in a fresh game, and the
        // comparison goes on to the last step. A tick that moved something or drew a random number
        // during the pause would put the run out of step with the reference.
        for (int pause_at = 0; pause_at < steps; ++pause_at) {
            start(period);
            for (int i = 0; i < steps; ++i) {
                if (i == pause_at) {
                    toggle_pause();
                    EXPECT_EQ(recorder.timer_period, 0) << period << " " << i;
                    tick();  // a tick already queued when the pause came moves nothing
                    toggle_pause();
                    // a game that ended meanwhile starts no timer
                    EXPECT_EQ(recorder.timer_period, game_state.running ? game_state.tick_period : 0)
                        << period << " " << i;
                }
                tick();
                ASSERT_TRUE(snapshot() == expected[static_cast<std::size_t>(i)]) << period << " " << pause_at << " " << i;
            }
        }
    }
}
