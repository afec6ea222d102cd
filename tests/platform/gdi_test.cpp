// The classic drawing rules over QPainter, pixel by pixel.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drawing/gdi.h"

#include "tests/support/temp_home.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QColor background(10, 20, 30);
const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);

// Draws on a 20 x 20 canvas of the background colour with a red one-pixel pen and a blue brush.
QImage draw(const std::function<void(DrawContext&)>& paint) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    DrawContext dc = make_draw_context(painter);
    select_pen(dc, solid_pen(0, red));
    select_brush(dc, solid_brush(blue));
    paint(dc);
    painter.end();
    return image;
}

QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// The columns of row y that are not background: first and last.
std::pair<int, int> extent(const QImage& image, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (at(image, x, y) != background) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

TEST(platform_gdi, RectangleExcludesRightAndBottomEdge) {
    TempHome home;
    const QImage image = draw([](DrawContext& dc) { draw_rectangle(dc, 0, 0, 10, 10); });
    EXPECT_EQ(at(image, 0, 0), red);
    EXPECT_EQ(at(image, 9, 9), red);
    EXPECT_EQ(at(image, 9, 0), red);
    EXPECT_EQ(at(image, 5, 5), blue);
    EXPECT_EQ(at(image, 10, 5), background);
    EXPECT_EQ(at(image, 5, 10), background);
    EXPECT_EQ(extent(image, 5), std::make_pair(0, 9));
}

TEST(platform_gdi, NullPenRectangleFillsOnePixelLess) {
    TempHome home;
    const QImage image = draw([](DrawContext& dc) {
        select_pen(dc, stock_pen(StockPen::null));
        draw_rectangle(dc, 2, 2, 12, 12);
    });
    EXPECT_EQ(at(image, 2, 2), blue);
    EXPECT_EQ(at(image, 10, 10), blue);
    EXPECT_EQ(at(image, 11, 11), background);
    EXPECT_EQ(extent(image, 5), std::make_pair(2, 10));
}

TEST(platform_gdi, FillRectCoversExactlyTheRectangleAndLeavesSelectionAlone) {
    TempHome home;
    const QImage image = draw([](DrawContext& dc) {
        fill_rect(dc, 3, 4, 8, 9, stock_brush(StockBrush::black));
        EXPECT_EQ(dc.brush.colour, blue);
        fill_rect(dc, 12, 12, 15, 15, stock_brush(StockBrush::null));
    });
    EXPECT_EQ(extent(image, 4), std::make_pair(3, 7));
    EXPECT_EQ(extent(image, 8), std::make_pair(3, 7));
    EXPECT_EQ(extent(image, 9).first, -1);
    EXPECT_EQ(extent(image, 3).first, -1);
    EXPECT_EQ(at(image, 13, 13), background);
}

TEST(platform_gdi, EllipseStaysInsideItsBox) {
    TempHome home;
    const QImage image = draw([](DrawContext& dc) { draw_ellipse(dc, 0, 0, 10, 10); });
    // The widest row and column of the ellipse in (0,0)-(10,10) reach 0 and 9, not 10.
    int left = 20, right = -1, top = 20, bottom = -1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (at(image, x, y) != background) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(right, 9);
    EXPECT_EQ(bottom, 9);
    EXPECT_EQ(at(image, 0, 0), background);  // a corner of the box is outside the ellipse
    EXPECT_EQ(at(image, 5, 5), blue);
}

struct ChordCase {
    const char* name;
    int x1, y1, x2, y2;
    QPoint inside, outside;
};

class GdiChord : public testing::TestWithParam<ChordCase> {};

TEST_P(GdiChord, FillsTheSideCounterClockwiseFromFirstToSecondPoint) {
    TempHome home;
    const ChordCase c = GetParam();
    const QImage image = draw([&](DrawContext& dc) { draw_chord(dc, 0, 0, 17, 17, c.x1, c.y1, c.x2, c.y2); });
    EXPECT_EQ(at(image, c.inside.x(), c.inside.y()), blue) << c.name;
    EXPECT_EQ(at(image, c.outside.x(), c.outside.y()), background) << c.name;
}

// The box of a 16-pixel ball: (0,0)-(17,17). The first pair is the ball's crescent: from the
// bottom edge a third in, counter-clockwise to the top-right corner, which covers the lower right.
INSTANTIATE_TEST_SUITE_P(
    platform_gdi, GdiChord,
    testing::Values(ChordCase{"lower right crescent", 5, 17, 17, 0, {13, 13}, {4, 4}},
                    // Swapped points give the other side: the span crosses 3 o'clock backwards.
                    ChordCase{"upper left side", 17, 0, 5, 17, {4, 4}, {13, 13}},
                    // From 12 o'clock to 9 o'clock counter-clockwise: the upper left quarter.
                    ChordCase{"quarter", 8, 0, 0, 8, {3, 4}, {12, 12}},
                    // The same ray twice is the whole ellipse.
                    ChordCase{"full", 16, 8, 16, 8, {12, 12}, {0, 0}}),
    [](const testing::TestParamInfo<ChordCase>& test_info) {
        std::string name = test_info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(platform_gdi, ChordOfAFlatBoxUsesTheParametricAngle) {
    TempHome home;
    // A wide box: the ray to the top-right corner meets the ellipse at about 42 parametric degrees,
    // but at 18 if the screen angle were taken as parametric; (15, 2) lies between the two
    // chord lines and tells them apart.
    const QImage image = draw([](DrawContext& dc) {
        select_pen(dc, stock_pen(StockPen::null));
        draw_chord(dc, 0, 0, 20, 8, 20, 0, 0, 8);
    });
    EXPECT_EQ(at(image, 12, 2), blue);
    EXPECT_EQ(at(image, 15, 2), background);
}

TEST(platform_gdi, PolygonFillsOddEven) {
    TempHome home;
    // A five-pointed star drawn in one stroke: its centre is crossed twice and stays empty.
    const QPoint star[] = {{10, 0}, {16, 19}, {0, 7}, {19, 7}, {3, 19}};
    const QImage image = draw([&](DrawContext& dc) {
        select_pen(dc, stock_pen(StockPen::null));
        draw_polygon(dc, star);
    });
    EXPECT_EQ(at(image, 10, 11), background);
    EXPECT_EQ(at(image, 10, 4), blue);
}

TEST(platform_gdi, StockObjectsAndSelectionReturnThePrevious) {
    TempHome home;
    struct {
        StockBrush brush;
        QColor colour;
    } const brushes[] = {{StockBrush::white, {255, 255, 255}}, {StockBrush::light_grey, {192, 192, 192}},
                         {StockBrush::grey, {128, 128, 128}},  {StockBrush::dark_grey, {64, 64, 64}},
                         {StockBrush::black, {0, 0, 0}}};
    for (const auto& b : brushes) {
        const QImage image = draw([&](DrawContext& dc) {
            select_pen(dc, stock_pen(StockPen::null));
            const Brush previous = select_brush(dc, stock_brush(b.brush));
            EXPECT_EQ(previous.colour, blue);
            draw_rectangle(dc, 0, 0, 6, 6);
        });
        EXPECT_EQ(at(image, 2, 2), b.colour);
    }
    const QImage nothing = draw([](DrawContext& dc) {
        select_brush(dc, stock_brush(StockBrush::null));
        const Pen previous = select_pen(dc, stock_pen(StockPen::white));
        EXPECT_EQ(previous.colour, red);
        draw_rectangle(dc, 0, 0, 6, 6);
    });
    EXPECT_EQ(at(nothing, 0, 0), QColor(255, 255, 255));
    EXPECT_EQ(at(nothing, 2, 2), background);

    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    const DrawContext fresh = make_draw_context(painter);
    EXPECT_EQ(fresh.pen.colour, QColor(0, 0, 0));
    EXPECT_EQ(fresh.brush.colour, QColor(255, 255, 255));
    EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
}

TEST(platform_gdi, MemoryBitmapCopiesOpaquely) {
    TempHome home;
    QPixmap bitmap(8, 8);
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        DrawContext dc = make_draw_context(painter);
        fill_rect(dc, 0, 0, 4, 4, solid_brush(red));
    }
    const QImage image = draw([&](DrawContext& dc) { copy_pixmap(dc, 10, 10, 6, 6, bitmap, 2, 2); });
    EXPECT_EQ(at(image, 10, 10), red);  // source (2, 2)
    EXPECT_EQ(at(image, 11, 11), red);  // source (3, 3)
    EXPECT_NE(at(image, 12, 12), background);  // transparent source pixels replace, not blend
    EXPECT_EQ(at(image, 16, 16), background);
}

TEST(platform_gdi, DeviceContextDrawsInDevicePixels) {
    TempHome home;
    // On a device of ratio f the context's coordinates are device pixels: a rectangle's outline
    // is one device pixel, and logical positions map down to whole device pixels.
    for (double f : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(f);
        QImage image(40, 40, QImage::Format_RGB32);
        image.setDevicePixelRatio(f);
        image.fill(background);
        QPainter painter(&image);
        DrawContext dc = make_draw_context(painter);
        EXPECT_EQ(dc.scale, f);
        select_pen(dc, solid_pen(0, red));
        select_brush(dc, solid_brush(blue));
        draw_rectangle(dc, 2, 2, 12, 12);
        painter.end();
        EXPECT_EQ(extent(image, 5), std::make_pair(2, 11));
        EXPECT_EQ(at(image, 2, 5), red);
        EXPECT_EQ(at(image, 3, 5), blue);
        EXPECT_EQ(at(image, 11, 5), red);
        EXPECT_EQ(at(image, 10, 5), blue);
        // Neighbouring logical spans meet: v * f rounded down, with no gap and no overlap.
        for (int v = -3; v < 30; ++v)
            EXPECT_EQ(device_pixel(dc, v), static_cast<int>(std::floor(v * f))) << v;
        EXPECT_EQ(device_rect(dc, QRect(10, 10, 7, 7)).right() + 1, device_pixel(dc, 17));
        EXPECT_EQ(device_cover(dc, QRect(1, 1, 1, 1)).width(), f == 1.0 ? 1 : 2);
    }
}

TEST(platform_gdi, MemoryBitmapOfAnotherRatioCopiesItsOwnPixels) {
    TempHome home;
    QPixmap bitmap(16, 16);
    bitmap.setDevicePixelRatio(2);
    bitmap.fill(blue);
    {
        QPainter painter(&bitmap);
        DrawContext dc = make_draw_context(painter);
        fill_rect(dc, 0, 0, 4, 4, solid_brush(red));  // device pixels of the bitmap
    }
    QImage image(20, 20, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(background);
    {
        QPainter painter(&image);
        DrawContext dc = make_draw_context(painter);
        copy_pixmap(dc, 6, 6, 6, 6, bitmap, 2, 2);
    }
    EXPECT_EQ(at(image, 6, 6), red);  // source (2, 2)
    EXPECT_EQ(at(image, 7, 7), red);
    EXPECT_EQ(at(image, 8, 8), blue);
    EXPECT_EQ(at(image, 11, 11), blue);
    EXPECT_EQ(at(image, 12, 12), background);
    EXPECT_EQ(at(image, 5, 5), background);
}

TEST(platform_gdi, PicturesTakeTheirDoubleSizeOnDenseScreens) {
    TempHome home;
    const QString plain = QString::fromStdString((home.work / "logo.png").string());
    const QString doubled = QString::fromStdString((home.work / "logo@2x.png").string());
    const QString alone = QString::fromStdString((home.work / "alone.png").string());
    QImage small(10, 5, QImage::Format_RGB32), large(20, 10, QImage::Format_RGB32);
    small.fill(red);
    large.fill(blue);
    ASSERT_TRUE(small.save(plain) && large.save(doubled) && small.save(alone));

    const QPixmap at_one = load_picture(plain, 1);
    EXPECT_EQ(at_one.size(), QSize(10, 5));
    EXPECT_EQ(at_one.devicePixelRatio(), 1);
    for (double f : {1.5, 2.0}) {
        const QPixmap sharp = load_picture(plain, f);
        EXPECT_EQ(sharp.size(), QSize(20, 10)) << f;
        EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(10, 5)) << f;
        EXPECT_EQ(sharp.toImage().pixelColor(0, 0), blue) << f;
    }
    // Without a double-size drawing the original serves.
    EXPECT_EQ(load_picture(alone, 2).size(), QSize(10, 5));
    EXPECT_TRUE(load_picture(QString::fromStdString((home.work / "missing.png").string()), 2).isNull());
}

TEST(platform_gdi, ClassicFontSizes) {
    EXPECT_EQ(classic_font("MS Sans Serif", 8).pixelSize(), 11);
    EXPECT_EQ(classic_font("Small Fonts", 7).pixelSize(), 9);
    EXPECT_EQ(classic_font("MS Sans Serif", 8).families().value(0), QStringLiteral("DejaVu Sans"));
}

}  // namespace
