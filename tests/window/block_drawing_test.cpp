// Pixel probes of the blocks as the board draws them (s = 15, a 17-pixel cell at the origin).
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

#include "engine/engine.h"
#include "window/board_painter.h"
#include "window/layout.h"
#include "window/main_window.h"
#include "window/status.h"

namespace {

QImage render_block(int d, bool preview = false) {
    init_palette();
    QImage image(17, 17, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    QPainter painter(&image);
    DrawContext dc = make_draw_context(painter);
    select_pen(dc, stock_pen(StockPen::white));  // as the board paints
    draw_block(dc, d, 0, 0, 15, preview);
    return image;
}

std::string rgb(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

}  // namespace

TEST(window_block_drawing, RedCubeFacesAndOutlines) {
    const QImage cube = render_block(2);
    EXPECT_EQ(rgb(cube, 5, 10), "255,0,0");      // front face
    EXPECT_EQ(rgb(cube, 8, 2), "255,191,191");   // top face
    EXPECT_EQ(rgb(cube, 13, 8), "151,0,0");      // right face
    EXPECT_EQ(rgb(cube, 0, 10), "0,0,0");        // outline of the front face
    EXPECT_EQ(rgb(cube, 5, 15), "0,0,0");
    // The cell's last column and row stay white: the one-pixel line between blocks.
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(rgb(cube, 16, i), "255,255,255") << i;
        EXPECT_EQ(rgb(cube, i, 16), "255,255,255") << i;
    }
}

TEST(window_block_drawing, YellowCubeHasAWhiteTop) {
    const QImage cube = render_block(11);
    EXPECT_EQ(rgb(cube, 8, 2), "255,255,255");
    EXPECT_EQ(rgb(cube, 5, 10), "255,255,0");
}

TEST(window_block_drawing, MutantCubeShowsItsFrontLight) {
    const QImage cube = render_block(-2);
    EXPECT_EQ(rgb(cube, 5, 10), "255,191,191");
    EXPECT_EQ(rgb(cube, 8, 2), "151,0,0");
    EXPECT_EQ(rgb(cube, 13, 8), "255,0,0");
}

TEST(window_block_drawing, MutantBallAgainstThePlainOne) {
    const QImage plain = render_block(1);
    const QImage mutant = render_block(-1);
    // Body, crescent at the lower right, the light spot in the upper left quarter.
    EXPECT_EQ(rgb(plain, 7, 9), "255,0,0");
    EXPECT_EQ(rgb(mutant, 7, 9), "151,0,0");
    EXPECT_EQ(rgb(plain, 11, 12), "151,0,0");
    EXPECT_EQ(rgb(mutant, 11, 12), "255,0,0");
    EXPECT_EQ(rgb(plain, 5, 5), "255,191,191");
    EXPECT_EQ(rgb(mutant, 5, 5), "255,191,191");
}

TEST(window_block_drawing, MarksOutsideThePaletteDrawOnlyTheWhiteCell) {
    for (int d : {100, -100, 19, -19}) {
        const QImage image = render_block(d);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 17; ++x)
                ASSERT_EQ(rgb(image, x, y), "255,255,255") << d;
    }
}

TEST(window_block_drawing, BoardBlocksMatchTheirShapesDrawnInPlace) {
    // The board copies each look from a picture drawn once per size; every look at each size,
    // sizes changing back and forth, must be what drawing the shape there gives.
    init_palette();
    for (int s : {15, 22, 15, 8}) {
        for (int d = -18; d <= 18; ++d) {
            if (d == 0)
                continue;
            QImage copied(s + 8, s + 8, QImage::Format_RGB32), drawn(s + 8, s + 8, QImage::Format_RGB32);
            copied.fill(QColor(1, 2, 3));
            drawn.fill(QColor(1, 2, 3));
            {
                QPainter painter(&copied);
                DrawContext dc = make_draw_context(painter);
                select_pen(dc, stock_pen(StockPen::white));
                draw_block(dc, d, 3, 3, s, false);
            }
            {
                QPainter painter(&drawn);
                DrawContext dc = make_draw_context(painter);
                fill_rect(dc, 3, 3, 3 + s + 2, 3 + s + 2, stock_brush(StockBrush::white));
                draw_block_shape(dc, d, 3, 3, s);
            }
            ASSERT_EQ(copied, drawn) << "value " << d << " size " << s;
        }
    }
}

TEST(window_block_drawing, PreviewLeavesTheBackground) {
    const QImage ball = render_block(1, true);
    EXPECT_EQ(rgb(ball, 0, 0), "1,2,3");
    EXPECT_EQ(rgb(ball, 16, 16), "1,2,3");
}

// The board drawn at a scale factor, into an image of device pixels as the paint handler does:
// a 3 x 3 board of 17-pixel cells at (23, 9) in a 100 x 91 client area.
namespace {

constexpr int client_w = 100, client_h = 91;
const QColor grey = window_background();
const QColor white(255, 255, 255), black(0, 0, 0), red(255, 0, 0), dark_red(151, 0, 0);

// Where a logical coordinate starts in device pixels.
int dev(double f, int v) { return static_cast<int>(std::floor(v * f + 1e-6)); }

// Row by row: ball, cube, pyramid; empty, mutant ball, empty; blue cube, empty, red ball.
void set_up_board() {
    init_palette();
    ASSERT_TRUE(create_board(3));
    const int blocks[9] = {1, 2, 3, 0, 1, 0, 5, 0, 1};
    for (int at = 0; at < 9; ++at) {
        board.blocks[static_cast<std::size_t>(at)] = blocks[at];
        board.mutants[static_cast<std::size_t>(at)] = at == 4 ? 1 : 0;
    }
    board_layout = layout_for(client_w, client_h, 3);
    main_window.erase_pending = QRegion();
}

QImage render_board(double f) {
    QImage image(static_cast<int>(std::ceil(client_w * f)), static_cast<int>(std::ceil(client_h * f)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(f);
    image.fill(grey);
    QPainter painter(&image);
    draw_board(painter, QRegion(0, 0, client_w, client_h));
    return image;
}

class ScaledBoard : public testing::TestWithParam<double> {
  protected:
    void SetUp() override {
        set_up_board();
        f = GetParam();
        image = render_board(f);
    }
    void TearDown() override { release_board(); }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    // Device pixels of cell (i, j): left, top, and exclusive right, bottom.
    int cell_left(int i) const { return dev(f, board_layout.origin_x + i * board_layout.cell); }
    int cell_top(int j) const { return dev(f, board_layout.origin_y + j * board_layout.cell); }
    // The side of a block's shape in device pixels, the cell's side in device pixels less the
    // white line of about one logical pixel and the closing outline pixel.
    int shape() const { return static_cast<int>(std::floor((board_layout.cell - 2) * f + 1e-6)); }

    double f = 1;
    QImage image;
};

TEST_P(ScaledBoard, CellsMeetWithoutSeamsAndKeepTheirWhiteLine) {
    ASSERT_EQ(board_layout.cell, 17);
    // Not one pixel of the window background between the first cell and the gap before the
    // border's last line.
    for (int y = cell_top(0); y < cell_top(3); ++y)
        for (int x = cell_left(0); x < cell_left(3); ++x)
            ASSERT_NE(at(x, y), grey) << "seam at " << x << "," << y;
    // Every block keeps the white line at its cell's right and bottom edge.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (board.blocks[static_cast<std::size_t>(j * 3 + i)] == 0)
                continue;
            for (int k = cell_top(j); k < cell_top(j + 1); ++k)
                ASSERT_EQ(at(cell_left(i + 1) - 1, k), white) << "cell " << i << "," << j;
            for (int k = cell_left(i); k < cell_left(i + 1); ++k)
                ASSERT_EQ(at(k, cell_top(j + 1) - 1), white) << "cell " << i << "," << j;
        }
}

TEST_P(ScaledBoard, OutlinesAreOneDevicePixelWide) {
    // The red cube in cell (1, 0): the front face's left and bottom outlines, at about f times
    // the block's size.
    const int x = cell_left(1), y = cell_top(0), s = shape();
    const int row = y + s * 2 / 3, column = x + s / 4;
    EXPECT_EQ(at(x, row), black);
    EXPECT_EQ(at(x + 1, row), red);
    EXPECT_EQ(at(column, y + s), black);
    EXPECT_EQ(at(column, y + s - 1), red);
    EXPECT_EQ(at(column, y + s + 1), white);

    // The border: its line touches the empty first cell of row 1 and the pyramid's white corner
    // in row 0; at the right and bottom, the gap of one logical pixel is kept before it.
    const BoardLayout& l = board_layout;
    const int mid_row = cell_top(1) + 3;
    EXPECT_EQ(at(cell_left(0) - 1, mid_row), black);
    EXPECT_EQ(at(cell_left(0), mid_row), white);
    EXPECT_EQ(at(cell_left(0) - 2, mid_row), grey);
    const int pyramid_column = cell_left(2) + 1;
    EXPECT_EQ(at(pyramid_column, cell_top(0) - 1), black);
    EXPECT_EQ(at(pyramid_column, cell_top(0)), white);
    EXPECT_EQ(at(pyramid_column, cell_top(0) - 2), grey);
    const int right_line = dev(f, l.right - 1);
    EXPECT_EQ(at(right_line, mid_row), black);
    EXPECT_EQ(at(right_line + 1, mid_row), grey);
    for (int gap = cell_left(3); gap < right_line; ++gap)
        EXPECT_EQ(at(gap, mid_row), grey) << gap;
    EXPECT_EQ(right_line - cell_left(3), dev(f, l.right - 1) - dev(f, l.right - 2));
}

TEST_P(ScaledBoard, BallEdgesHaveNoDoubledRows) {
    // The plain ball in cell (2, 2) and the mutant one in cell (1, 1): along the lower right
    // the disc's outline is one device pixel thick in every column and every row, with the
    // crescent's colour or the body's inside it.
    for (auto [i, j, body, crescent] : {std::tuple{2, 2, red, dark_red}, std::tuple{1, 1, dark_red, red}}) {
        SCOPED_TRACE(testing::Message() << "cell " << i << "," << j);
        const int x = cell_left(i), y = cell_top(j), s = shape();
        for (int c = x + s / 2; c < x + s - s / 4; ++c) {
            int bottom = y + s + 1;
            while (bottom > y && at(c, bottom) == white)
                --bottom;
            ASSERT_EQ(at(c, bottom), black) << "column " << c;
            const QColor inside = at(c, bottom - 1);
            EXPECT_TRUE(inside == crescent || inside == body) << "column " << c << " " << inside.name().toStdString();
        }
        for (int r = y + s / 2; r < y + s - s / 4; ++r) {
            int right = x + s + 1;
            while (right > x && at(right, r) == white)
                --right;
            ASSERT_EQ(at(right, r), black) << "row " << r;
            const QColor inside = at(right - 1, r);
            EXPECT_TRUE(inside == crescent || inside == body) << "row " << r << " " << inside.name().toStdString();
        }
    }
}

// The next-piece preview drawn into a bitmap of device pixels: three cubes whose neighbours
// share one outline column, and the arrow scaled with them.
TEST_P(ScaledBoard, PreviewBlocksShareOneColumn) {
    QPixmap bitmap(static_cast<int>(std::ceil(96 * f)), static_cast<int>(std::ceil(18 * f)));
    bitmap.setDevicePixelRatio(f);
    bitmap.fill(Qt::transparent);
    main_window.preview = &bitmap;
    game_state.next_piece = NextPiece{2, 5, 2, Direction::up};
    draw_preview_bitmap();
    main_window.preview = nullptr;
    const QImage preview = bitmap.toImage();
    // Along a row through the front faces: black outlines, never two side by side.
    const int s = static_cast<int>(std::floor(14 * f + 1e-6));
    const int row = dev(f, 1) + s / 2;
    int outlines = 0;
    for (int x = dev(f, 1); x <= dev(f, 1) + 3 * s; ++x) {
        const bool ink = QColor(preview.pixel(x, row)) == black;
        outlines += ink;
        if (ink) {
            ASSERT_NE(QColor(preview.pixel(x + 1, row)), black) << "doubled line at " << x;
        }
    }
    EXPECT_EQ(outlines, 7);  // each cube: left edge, front face's right edge; the last: its right
    EXPECT_EQ(QColor(preview.pixel(dev(f, 1) + 3 * s, row)), black);
    // The arrow's tip at (68, 4) and its base at row 13.
    EXPECT_EQ(QColor(preview.pixel(dev(f, 68), dev(f, 4))), black);
    EXPECT_EQ(QColor(preview.pixel(dev(f, 68), dev(f, 13))), black);
    EXPECT_EQ(QColor(preview.pixel(dev(f, 68), dev(f, 10))), QColor(128, 128, 128));
}

INSTANTIATE_TEST_SUITE_P(window_block_drawing, ScaledBoard, testing::Values(1.0, 1.25, 1.5, 2.0),
                         [](const testing::TestParamInfo<double>& test_info) {
                             return "f" + std::to_string(static_cast<int>(test_info.param * 100));
                         });

}  // namespace
