// The game's real window at a fractional scale factor: what its board and status bar look like
// through the whole road of a paint, with the client area at a fraction of a device pixel.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

#include "engine/window_services.h"
#include "tests/window/window_fixture.h"
#include "window/board_painter.h"
#include "window/layout.h"

namespace {

// Set before the test main makes its QApplication, which reads it once.
constexpr double scale = 1.25;
const bool scaled = [] { return setenv("QT_SCALE_FACTOR", "1.25", 1) == 0; }();

class ScaledWindow : public WindowTest {
  protected:
    QImage grab() const {
        QImage image = main_window.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return image;
    }
    // Device pixels of a point of the client area in the grab, give or take the one pixel that
    // the client area's own fractional position may shift it.
    static QPoint device(QPoint client) {
        const QPoint p = main_window.client->mapTo(main_window.window, client);
        return QPoint(static_cast<int>(p.x() * scale), static_cast<int>(p.y() * scale));
    }
    static int grey_inside_board(const QImage& image) {
        const BoardLayout& l = board_layout;
        const QPoint from = device({l.origin_x, l.origin_y}) + QPoint(2, 2);
        const QPoint to = device({l.origin_x + board.n * l.cell, l.origin_y + board.n * l.cell}) - QPoint(2, 2);
        int grey = 0;
        for (int y = from.y(); y < to.y(); ++y)
            for (int x = from.x(); x < to.x(); ++x)
                grey += QColor(image.pixel(x, y)) == window_background();
        return grey;
    }
    // How many black pixels in a row run across p along (dx, dy), within three pixels of it.
    static int black_run(const QImage& image, QPoint p, int dx, int dy) {
        int run = 0;
        for (int i = -3; i <= 3; ++i)
            run += QColor(image.pixel(p.x() + i * dx, p.y() + i * dy)) == QColor(0, 0, 0);
        return run;
    }
};

using window_scaled_window = ScaledWindow;

TEST_F(window_scaled_window, BoardHasNoSeamsAndOnePixelLinesAfterFullAndPartialPaints) {
    ASSERT_TRUE(scaled);
    ASSERT_DOUBLE_EQ(main_window.client->devicePixelRatioF(), scale);
    // Every cell a block but the first row, so the border runs beside white empty cells there.
    const int n = board.n;
    for (int y = 1; y < n; ++y)
        for (int x = 0; x < n; ++x)
            board.blocks[static_cast<std::size_t>(y * n + x)] = (x + 2 * y) % 18 + 1;
    invalidate_board(true);
    repaint_now();
    QImage image = grab();
    EXPECT_EQ(grey_inside_board(image), 0);

    // The border's lines: one device pixel each, the top one beside the empty first row, the
    // right and bottom ones beyond the gap of the window's background.
    const BoardLayout& l = board_layout;
    const int middle = l.origin_x + n / 2 * l.cell + l.cell / 2;
    EXPECT_EQ(black_run(image, device({middle, l.origin_y - 1}), 0, 1), 1);
    EXPECT_EQ(black_run(image, device({middle, l.bottom - 1}), 0, 1), 1);
    EXPECT_EQ(black_run(image, device({l.right - 1, middle}), 1, 0), 1);

    // Blocks removed one by one with erase, as a landing removes them: still no seam.
    for (auto [x, y] : {std::pair{4, 4}, std::pair{5, 4}, std::pair{4, 5}, std::pair{n - 1, n - 1}}) {
        board.blocks[static_cast<std::size_t>(y * n + x)] = 0;
        invalidate_cells(x, y, x + 1, y + 1, true);
        repaint_now();
    }
    image = grab();
    EXPECT_EQ(grey_inside_board(image), 0);
    const QPoint emptied = device({l.origin_x + 5 * l.cell - 1, l.origin_y + 5 * l.cell - 1});
    EXPECT_EQ(QColor(image.pixel(emptied)), QColor(255, 255, 255));
}

TEST_F(window_scaled_window, StatusBarHasItsBorderAllRound) {
    StatusBar* bar = game_status_bar();
    ASSERT_NE(bar, nullptr);
    const QImage image = grab();
    const QPoint origin = bar->mapTo(main_window.window, QPoint(0, 0));
    const auto at = [](int v) { return static_cast<int>(std::ceil(v * scale)); };
    const int left = at(origin.x()), top = at(origin.y());
    const int right = std::min(at(origin.x() + bar->width()), image.width()) - 1;
    const int bottom = std::min(at(origin.y() + bar->height()), image.height()) - 1;
    // The outermost device pixels of the bar are black on every side, one pixel deep.
    EXPECT_EQ(black_run(image, {(left + right) / 2, top + 3}, 0, 1), 1);
    EXPECT_EQ(QColor(image.pixel((left + right) / 2, bottom)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(image.pixel(left, (top + bottom) / 2)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(image.pixel(right, (top + bottom) / 2)), QColor(0, 0, 0));
}

}  // namespace
