// Pixel probes of the blocks as the board draws them (s = 15, a 17-pixel cell at the origin).
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "window/board_painter.h"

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

TEST(BlockDrawing, RedCubeFacesAndOutlines) {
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

TEST(BlockDrawing, YellowCubeHasAWhiteTop) {
    const QImage cube = render_block(11);
    EXPECT_EQ(rgb(cube, 8, 2), "255,255,255");
    EXPECT_EQ(rgb(cube, 5, 10), "255,255,0");
}

TEST(BlockDrawing, MutantCubeShowsItsFrontLight) {
    const QImage cube = render_block(-2);
    EXPECT_EQ(rgb(cube, 5, 10), "255,191,191");
    EXPECT_EQ(rgb(cube, 8, 2), "151,0,0");
    EXPECT_EQ(rgb(cube, 13, 8), "255,0,0");
}

TEST(BlockDrawing, MutantBallAgainstThePlainOne) {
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

TEST(BlockDrawing, MarksOutsideThePaletteDrawOnlyTheWhiteCell) {
    for (int d : {100, -100, 19, -19}) {
        const QImage image = render_block(d);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 17; ++x)
                ASSERT_EQ(rgb(image, x, y), "255,255,255") << d;
    }
}

TEST(BlockDrawing, PreviewLeavesTheBackground) {
    const QImage ball = render_block(1, true);
    EXPECT_EQ(rgb(ball, 0, 0), "1,2,3");
    EXPECT_EQ(rgb(ball, 16, 16), "1,2,3");
}
