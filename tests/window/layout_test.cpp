// The board's layout in the client area and the cells of an update rectangle.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "window/layout.h"
#include "window/status.h"

TEST(window_layout, FitsTheBoardIntoTheClientArea) {
    struct Case {
        int w, h, n;
        int cell, origin_x, origin_y, right, bottom;
    };
    const Case cases[] = {
        {382, 420, 21, 17, 11, 20, 370, 379},
        {382, 420, 13, 27, 14, 23, 367, 376},
        {382, 420, 41, 8, 26, 35, 356, 365},
        {600, 300, 21, 12, 173, 13, 427, 267},  // wide: the height decides
        {300, 600, 21, 13, 12, 152, 287, 427},  // tall: the width decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " n " << c.n);
        const BoardLayout l = layout_for(c.w, c.h, c.n);
        EXPECT_EQ(l.cell, c.cell);
        EXPECT_EQ(l.origin_x, c.origin_x);
        EXPECT_EQ(l.origin_y, c.origin_y);
        EXPECT_EQ(l.right, c.right);
        EXPECT_EQ(l.bottom, c.bottom);
    }
}

TEST(window_layout, CellsOfAnUpdateRectangle) {
    board_layout = layout_for(382, 420, 21);  // cell 17 at (11, 20)
    // Exactly cell (3, 5): the paint visits columns 3 and 4, rows 5 and 6.
    const PixelRect r = cell_rect(3, 5, 4, 6);
    EXPECT_EQ(r.left, 3 * 17 + 11);
    EXPECT_EQ(r.bottom, 6 * 17 + 20);
    const CellRange cells = cells_to_paint(r, 21);
    EXPECT_EQ(cells.c0, 3);
    EXPECT_EQ(cells.c1, 5);
    EXPECT_EQ(cells.r0, 5);
    EXPECT_EQ(cells.r1, 7);
    // The whole client area is clamped to the board.
    const CellRange all = cells_to_paint({0, 0, 382, 420}, 21);
    EXPECT_EQ(all.c0, 0);
    EXPECT_EQ(all.r0, 0);
    EXPECT_EQ(all.c1, 21);
    EXPECT_EQ(all.r1, 21);
}

TEST(window_layout, CellsBelowOnePixelAreNeverPainted) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{400, 45}, std::pair{15, 400}, std::pair{-5, -5}}) {
        board_layout = layout_for(w, h, 41);
        EXPECT_LT(board_layout.cell, 1);
        const CellRange cells = cells_to_paint({0, 0, 100, 100}, 41);
        EXPECT_EQ(cells.c1 - cells.c0, 0) << w << "x" << h;
    }
}

TEST(window_status_bar_layout, PartEdges) {
    const std::pair<int, std::array<int, 3>> cases[] = {
        {600, {200, 400, -1}}, {301, {100, 200, -1}}, {2, {0, 0, -1}}};
    for (const auto& [w, edges] : cases)
        EXPECT_EQ(status_part_edges(w), edges) << w;
}
