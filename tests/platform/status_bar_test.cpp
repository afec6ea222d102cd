// The status bar: parts, their edges and frames, the owner-drawn part, at every scale.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drawing/status_bar.h"

#include "platform/drawing/gdi.h"
#include "tests/support/status_text.h"
#include "tests/support/temp_home.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct PartCase {
    int width;
    int edges[3];
    QRect expected[3];  // frame rectangles (left, right exclusive as x and width)
};

class StatusBarParts : public testing::TestWithParam<PartCase> {};

// The caller's edges w/3, 2*(w/3), -1 for the three widths of the game's layout.
TEST_P(StatusBarParts, PartsEndAtTheGivenEdgesAndFillToTheEnd) {
    TempHome home;
    const PartCase c = GetParam();
    QWidget window;
    window.resize(c.width, 200);
    StatusBar* bar = create_status_bar(&window);
    place_status_bar(*bar, c.width, 200);
    set_status_parts(*bar, c.edges);
    for (int i = 0; i < 3; ++i) {
        const QRect r = status_part_rect(*bar, i);
        EXPECT_EQ(r.left(), c.expected[i].left()) << "part " << i;
        EXPECT_EQ(r.left() + r.width(), c.expected[i].left() + c.expected[i].width()) << "part " << i;
    }
    const QImage image = bar->grab().toImage();  // a bar with empty parts still paints
    EXPECT_EQ(image.width(), c.width);
}

// Edges count from the inside of the one-pixel border, and the last part ends at the border.
INSTANTIATE_TEST_SUITE_P(platform_status_bar, StatusBarParts,
                         testing::Values(PartCase{600, {200, 400, -1}, {{1, 0, 200, 1}, {203, 0, 198, 1}, {403, 0, 196, 1}}},
                                         PartCase{301, {100, 200, -1}, {{1, 0, 100, 1}, {103, 0, 98, 1}, {203, 0, 97, 1}}},
                                         PartCase{2, {0, 0, -1}, {{1, 0, 0, 1}, {3, 0, 0, 1}, {5, 0, 0, 1}}}));

TEST(platform_status_bar, SitsAtTheBottomWithClassicHeight) {
    TempHome home;
    QWidget window;
    window.resize(382, 420);
    StatusBar* bar = create_status_bar(&window);
    place_status_bar(*bar, 382, 420);
    // DejaVu Sans at 8 points is 13 pixels high: the bar is 23 pixels with its border, tall
    // enough for a 16-pixel owner drawing one pixel inside its part.
    EXPECT_EQ(status_bar_height(*bar), 23);
    EXPECT_EQ(bar->geometry(), QRect(0, 420 - 23, 382, 23));
}

TEST(platform_status_bar, OwnerDrawnPartGetsItsInsideAndTextPartsKeepTheirText) {
    TempHome home;
    QWidget window;
    window.resize(600, 300);
    StatusBar* bar = create_status_bar(&window);
    place_status_bar(*bar, 600, 300);
    const int edges[] = {200, 400, -1};
    set_status_parts(*bar, edges);
    set_status_text(*bar, 0, "Punkte: 0");
    set_status_text(*bar, 1, "Bonus:");
    std::vector<QRect> calls;
    set_status_owner_draw(*bar, 2, [&](DrawContext& dc, const QRect& item) {
        calls.push_back(item);
        // Paint beyond the item on purpose: the frame must survive.
        fill_rect(dc, item.left() - 5, item.top() - 5, item.right() + 5, item.bottom() + 5,
                  solid_brush(QColor(255, 0, 0)));
    });
    const QImage image = bar->grab().toImage();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], QRect(404, 4, 194, 17));
    EXPECT_EQ(image.pixelColor(410, 10), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(403, 10), QColor(255, 0, 0));  // the frame
    EXPECT_NE(image.pixelColor(410, 3), QColor(255, 0, 0));
    EXPECT_EQ(status_text(*bar, 0), "Punkte: 0");

    // A text part shows ink inside its frame; an owner draw removed makes the part text again.
    bool text_ink = false;
    for (int x = 3; x < 60; ++x)
        for (int y = 4; y < 18; ++y)
            text_ink |= image.pixelColor(x, y).lightness() < 60;
    EXPECT_TRUE(text_ink);
    set_status_owner_draw(*bar, 2, nullptr);
    set_status_text(*bar, 7, "ignored");
    bar->grab();
    EXPECT_EQ(calls.size(), 1u);
}

class ScaledStatusBar : public testing::TestWithParam<double> {};

// The bar's picture at a scale factor: the border and the frame lines stay one device pixel
// wide, and the owner drawing gets its part's inside in device pixels.
TEST_P(ScaledStatusBar, BorderAndFramesAreOneDevicePixel) {
    TempHome home;
    const double f = GetParam();
    QWidget window;
    window.resize(301, 200);
    StatusBar* bar = create_status_bar(&window);
    place_status_bar(*bar, 301, 200);
    const int edges[] = {100, 200, -1};
    set_status_parts(*bar, edges);
    QRect item;
    set_status_owner_draw(*bar, 2, [&](DrawContext& dc, const QRect& inside) {
        item = inside;
        fill_rect(dc, inside.left(), inside.top(), inside.right() + 1, inside.bottom() + 1, solid_brush(QColor(255, 0, 0)));
    });
    const QImage image = render_status_bar(*bar, f);
    const auto at = [&image](auto... p) { return QColor(image.pixel(p...)); };
    const int w = image.width(), h = image.height();
    ASSERT_EQ(w, static_cast<int>(std::ceil(301 * f)));
    ASSERT_EQ(h, static_cast<int>(std::ceil(23 * f)));
    const QColor black(0, 0, 0), face = bar->palette().color(QPalette::Button).rgb();
    const QColor dark = bar->palette().color(QPalette::Dark).rgb(), light = bar->palette().color(QPalette::Light).rgb();
    const QColor red(255, 0, 0);
    for (int x = 0; x < w; ++x) {
        ASSERT_EQ(at(x, 0), black) << x;
        ASSERT_EQ(at(x, h - 1), black) << x;
    }
    for (int y = 0; y < h; ++y) {
        ASSERT_EQ(at(0, y), black) << y;
        ASSERT_EQ(at(w - 1, y), black) << y;
    }
    // Inside the border the face; part 1 (empty text) in its sunken frame: dark at its top and
    // left, light at its bottom and right, each line one pixel with the face inside it.
    EXPECT_EQ(at(w / 2, 1), face);
    const int left = static_cast<int>(std::floor(103 * f)), right = static_cast<int>(std::floor(201 * f)) - 1;
    const int top = static_cast<int>(std::floor(3 * f)), bottom = static_cast<int>(std::floor(22 * f)) - 1;
    const int mid_x = (left + right) / 2, mid_y = (top + bottom) / 2;
    EXPECT_EQ(at(left, mid_y), dark);
    EXPECT_EQ(at(left + 1, mid_y), face);
    EXPECT_EQ(at(left - 1, mid_y), face);
    EXPECT_EQ(at(mid_x, top), dark);
    EXPECT_EQ(at(mid_x, top + 1), face);
    EXPECT_EQ(at(right, mid_y), light);
    EXPECT_EQ(at(right - 1, mid_y), face);
    EXPECT_EQ(at(mid_x, bottom), light);
    EXPECT_EQ(at(mid_x, bottom - 1), face);
    // The owner drawing: the part's inside at this scale, painted to its edges and no further.
    EXPECT_NEAR(item.width(), 95 * f, 1);
    EXPECT_NEAR(item.height(), 17 * f, 1);
    EXPECT_EQ(at(item.topLeft()), red);
    EXPECT_EQ(at(item.bottomRight()), red);
    EXPECT_NE(at(item.left() - 1, item.top()), red);
    EXPECT_NE(at(item.right() + 1, item.bottom()), red);
}

INSTANTIATE_TEST_SUITE_P(platform_status_bar, ScaledStatusBar, testing::Values(1.0, 1.25, 1.5, 2.0),
                         [](const testing::TestParamInfo<double>& test_info) {
                             return "f" + std::to_string(static_cast<int>(test_info.param * 100));
                         });

}  // namespace
