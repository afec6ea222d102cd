#include "platform/status_bar.h"

#include "platform/gdi.h"
#include "tests/support/temp_home.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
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

INSTANTIATE_TEST_SUITE_P(Widths, StatusBarParts,
                         testing::Values(PartCase{600, {200, 400, -1}, {{0, 0, 200, 1}, {202, 0, 198, 1}, {402, 0, 198, 1}}},
                                         PartCase{301, {100, 200, -1}, {{0, 0, 100, 1}, {102, 0, 98, 1}, {202, 0, 99, 1}}},
                                         PartCase{2, {0, 0, -1}, {{0, 0, 0, 1}, {2, 0, 0, 1}, {4, 0, 0, 1}}}));

TEST(StatusBar, SitsAtTheBottomWithClassicHeight) {
    TempHome home;
    QWidget window;
    window.resize(382, 420);
    StatusBar* bar = create_status_bar(&window);
    place_status_bar(*bar, 382, 420);
    // DejaVu Sans at 8 points is 13 pixels high: the bar is 21 pixels, tall enough for a
    // 16-pixel owner drawing one pixel inside its part.
    EXPECT_EQ(status_bar_height(*bar), 21);
    EXPECT_EQ(bar->geometry(), QRect(0, 420 - 21, 382, 21));
}

TEST(StatusBar, OwnerDrawnPartGetsItsInsideAndTextPartsKeepTheirText) {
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
    EXPECT_EQ(calls[0], QRect(403, 3, 196, 17));
    EXPECT_EQ(image.pixelColor(410, 10), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(402, 10), QColor(255, 0, 0));  // the frame
    EXPECT_NE(image.pixelColor(410, 2), QColor(255, 0, 0));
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

}  // namespace
