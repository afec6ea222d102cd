// Engine: marking groups, removal, sliding, cascades and the points of a landing.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/recorder.h"

using ::testing::ElementsAre;

namespace {

// A running game with one far-away mutant, so that landings do not complete the level.
void running_game(int n) {
    reset_engine(n);
    game_state.running = true;
    game_state.type_count = 18;
    game_state.mutant_count = 1;
    game_state.bonus = 1000;
    game_state.next_piece = {1, 1, 1, Direction::right};
}

void set_row(int y, int x0, std::initializer_list<int> values) {
    int x = x0;
    for (int v : values)
        cell(x++, y) = v;
}

}  // namespace

TEST(engine_group_score, PointsTable) {
    const std::pair<int, int> table[] = {{4, 4}, {5, 10}, {6, 18}, {7, 28}, {8, 40}, {9, 54}, {10, 70}, {12, 108}};
    for (auto [n, points] : table) {
        EXPECT_EQ(group_score(n, false), points) << n;
        EXPECT_EQ(group_score(n, true), 2 * points) << n;
    }
    EXPECT_EQ(group_score(0, false), 0);
    EXPECT_EQ(group_score(3, true), 0);
}

TEST(engine_mark_group, MarksTheWholeConnectedGroupWithoutDiagonals) {
    reset_engine(13);
    // A snake of type 5 across the board and a diagonal neighbour that does not belong.
    for (int x = 0; x < 13; ++x)
        cell(x, 0) = 5;
    for (int y = 1; y < 13; ++y)
        cell(12, y) = 5;
    cell(11, 2) = 5;  // touches (12, 2)
    cell(10, 3) = 5;  // diagonal only
    cell(0, 0) = -5;
    EXPECT_EQ(mark_group(0, 0, 5), 13 + 12 - 1 + 1);
    EXPECT_EQ(cell(11, 2), -5);
    EXPECT_EQ(cell(10, 3), 5);
    EXPECT_EQ(cell(12, 12), -5);
}

TEST(engine_mark_group, WholeBoardOfOneTypeOnTheLargestBoard) {
    reset_engine(41);
    std::fill(board.blocks.begin(), board.blocks.end(), 4);
    cell(20, 20) = -4;
    EXPECT_EQ(mark_group(20, 20, 4), 41 * 41 - 1);
}

TEST(engine_landing, NoGroupMakesNoWindowCall) {
    running_game(13);
    set_row(6, 5, {1, 2, 7, 7, 7, 3});
    game_state.piece = {8, 6, Direction::right};
    EXPECT_TRUE(land_piece(false));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(row_text(6), "0 0 0 0 0 1 2 7 7 7 3 0 0");
    EXPECT_EQ(game_state.score, 0);
}

TEST(engine_landing, RowWithAMutantSlidesInFourCycles) {
    running_game(13);
    set_row(6, 5, {1, 2, 7, 7, 7, 3, 0, 4});
    mutant(6, 6) = 2;
    cell(8, 7) = 7;
    game_state.mutant_count = 2;  // one more elsewhere
    cell(0, 12) = 9;
    mutant(0, 12) = 9;
    game_state.piece = {8, 6, Direction::right};
    ASSERT_TRUE(land_piece(false));
    EXPECT_EQ(row_text(6), "0 0 0 0 0 0 0 0 0 1 2 3 4");
    EXPECT_EQ(mutant(10, 6), 2);
    EXPECT_EQ(mutant(6, 6), 0);
    EXPECT_EQ(cell(8, 7), 0);
    EXPECT_EQ(game_state.score, 4);
    EXPECT_EQ(game_state.mutant_count, 2);
    EXPECT_EQ(recorder.count("repaint_now"), 5);  // the removal, then four slide cycles
    EXPECT_EQ(recorder.count_prefix("BAD"), 0);
    // The removal comes first: points, then the four cells, then the first repaint.
    EXPECT_THAT(std::vector<std::string>(recorder.calls.begin(), recorder.calls.begin() + 7),
                ElementsAre("show_score(4)", "show_title", "invalidate_cells(7,6,8,7,1)",
                            "invalidate_cells(8,6,9,7,1)", "invalidate_cells(8,7,9,8,1)",
                            "invalidate_cells(9,6,10,7,1)", "repaint_now"));
    EXPECT_EQ(check_invariants(), "");
}

TEST(engine_landing, GroupOfTenCountedWholeRemovedNearThePiece) {
    running_game(21);
    for (int x = 2; x <= 10; ++x)
        cell(x, 10) = 1;
    set_row(10, 11, {1, 3, 3, 2});
    game_state.piece = {12, 10, Direction::right};
    ASSERT_TRUE(land_piece(false));
    EXPECT_EQ(row_text(10), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 3 3 2");
    EXPECT_EQ(game_state.score, 80);
    EXPECT_THAT(recorder.calls, testing::Contains("show_score(70)"));
    EXPECT_THAT(recorder.calls, testing::Contains("show_score(80)"));
    EXPECT_EQ(check_invariants(), "");
}

TEST(engine_landing, ColumnOfTwelveRemovedAsFiveThenSeven) {
    running_game(21);
    for (int y = 0; y < 12; ++y)
        cell(0, y) = 1;
    // The landing itself removes a group of four far away and starts the cascades.
    set_row(15, 14, {2, 2, 2, 2});
    game_state.piece = {16, 15, Direction::right};
    cell(18, 15) = 5;
    ASSERT_TRUE(land_piece(false));
    // 4 for the landing's group, 108 for the twelve counted whole, 28 for the seven.
    EXPECT_EQ(game_state.score, 4 + 108 + 28);
    EXPECT_THAT(recorder.calls, testing::Contains("show_score(112)"));
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(cell(0, y), 0) << y;
    EXPECT_EQ(cell(0, 10), 1);
    EXPECT_EQ(cell(0, 11), 1);
    EXPECT_EQ(check_invariants(), "");
}

TEST(engine_landing, DroppedGroupOfFiveScoresTwenty) {
    running_game(21);
    // The piece on 13 to 15 lands against two more of its type.
    set_row(10, 13, {6, 6, 6, 6, 6});
    game_state.piece = {14, 10, Direction::right};
    ASSERT_TRUE(land_piece(true));
    EXPECT_EQ(game_state.score, 20);
}

TEST(engine_landing, EveryRemovedMutantCountsAndSounds) {
    running_game(21);
    set_row(10, 9, {4, 4, 4, 4});
    mutant(9, 10) = 4;
    mutant(10, 10) = 4;
    game_state.mutant_count = 3;
    game_state.piece = {11, 10, Direction::right};
    ASSERT_TRUE(land_piece(false));
    EXPECT_EQ(recorder.count("play_sound(121)"), 2);
    EXPECT_EQ(game_state.mutant_count, 1);
    EXPECT_EQ(game_state.score, 4 + 20);
    EXPECT_TRUE(game_state.mutant_sound_played);
}

TEST(engine_landing, VerticalSlideCarriesMutantMarksUpward) {
    // A piece flying up removes a group; the blocks below slide up toward the top edge.
    running_game(13);
    cell(6, 0) = 8;
    cell(6, 1) = 5;
    cell(6, 2) = 5;
    cell(6, 3) = 5;  // piece: first (6,2), centre (6,3), last (6,4)
    cell(6, 4) = 5;
    cell(6, 5) = 9;
    cell(6, 6) = 7;
    mutant(6, 6) = 7;
    game_state.mutant_count = 2;
    game_state.piece = {6, 3, Direction::up};
    ASSERT_TRUE(land_piece(false));
    EXPECT_EQ(cell(6, 0), 8);
    EXPECT_EQ(cell(6, 1), 9);
    EXPECT_EQ(cell(6, 2), 7);
    EXPECT_EQ(mutant(6, 2), 7);
    EXPECT_EQ(mutant(6, 6), 0);
    EXPECT_EQ(check_invariants(), "");
}

TEST(engine_landing, OutOfMemoryClosesTheProgram) {
    running_game(13);
    set_row(6, 6, {7, 7, 7, 7});
    game_state.piece = {8, 6, Direction::right};
    engine_testing::slide_lists_before_failure = 0;
    EXPECT_FALSE(land_piece(false));
    const std::vector<std::string> tail(recorder.calls.end() - 3, recorder.calls.end());
    EXPECT_THAT(tail, ElementsAre("show_message(no memory|An error occured !|warning)", "stop_timer",
                                  "close_main_window"));

    // Through the tick, busy stays set so that no later tick runs.
    running_game(13);
    set_row(6, 9, {7, 7, 7, 7});
    put_piece(10, 6, Direction::right, 7, 7, 7);
    game_state.piece.x = 10;
    engine_testing::slide_lists_before_failure = 1;  // the removal's list, then none in the slide
    cell(12, 6) = 7;
    tick();
    EXPECT_TRUE(game_state.busy);
    EXPECT_EQ(recorder.count("close_main_window"), 1);
}
