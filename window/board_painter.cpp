// The board's drawing: palette, block shapes, the paint handler and the block pictures.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/board_painter.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cstdlib>

#include "engine/engine.h"
#include "window/layout.h"
#include "window/main_window.h"

std::array<PaletteEntry, 6> block_palette;

namespace {
struct BlockPictures;
void forget_block_pictures();
}  // namespace

void init_palette() {
    forget_block_pictures();
    block_palette = {{
        {QColor(255, 0, 0), QColor(255, 191, 191), QColor(151, 0, 0)},      // red
        {QColor(64, 64, 255), QColor(191, 191, 255), QColor(0, 0, 151)},    // blue
        {QColor(0, 255, 0), QColor(191, 255, 191), QColor(0, 151, 0)},      // green
        {QColor(255, 255, 0), QColor(255, 255, 255), QColor(151, 151, 0)},  // yellow: a white top
        {QColor(128, 0, 255), QColor(223, 191, 255), QColor(61, 0, 151)},   // violet
        {QColor(0, 255, 255), QColor(191, 255, 255), QColor(0, 151, 151)},  // cyan
    }};
}

QColor window_background() { return stock_brush(StockBrush::light_grey).colour; }

namespace {

void fill_with(DrawContext& dc, const QColor& colour) { select_brush(dc, solid_brush(colour)); }

void draw_ball(DrawContext& dc, const PaletteEntry& p, bool inv, int x, int y, int s) {
    fill_with(dc, inv ? p.dark : p.main);
    draw_ellipse(dc, x, y, x + s + 1, y + s + 1);
    // The shadow crescent along the lower right, then the body over most of it. A chord's arc
    // does not run on exactly the pixels of the ellipse's outline, so the crescent is outlined
    // in its own colour and the disc's outline drawn again over it: one black line all round,
    // not a doubled one along the crescent.
    fill_with(dc, inv ? p.main : p.dark);
    const Pen black = select_pen(dc, solid_pen(0, inv ? p.main : p.dark));
    draw_chord(dc, x, y, x + s + 1, y + s + 1, x + s / 3, y + s + 1, x + s + 1, y);
    select_pen(dc, black);
    select_brush(dc, stock_brush(StockBrush::null));
    draw_ellipse(dc, x, y, x + s + 1, y + s + 1);
    fill_with(dc, inv ? p.dark : p.main);
    select_pen(dc, solid_pen(0, inv ? p.dark : p.main));
    draw_chord(dc, x, y, x + s - s / 6 + 1, y + s - s / 12, x + s / 3, y + s + 1, x + s + 1, y);
    fill_with(dc, p.light);
    select_pen(dc, solid_pen(0, inv ? p.main : p.dark));
    draw_ellipse(dc, x + s / 4, y + s / 4, x + s / 2, y + s / 2);
}

void draw_cube(DrawContext& dc, const PaletteEntry& p, bool inv, int x, int y, int s) {
    const int k = s / 3;
    fill_with(dc, inv ? p.light : p.main);
    draw_rectangle(dc, x, y + k, x + s - k + 1, y + s + 1);
    fill_with(dc, inv ? p.dark : p.light);
    const QPoint top[] = {{x, y + k}, {x + k, y}, {x + s, y}, {x + s - k, y + k}};
    draw_polygon(dc, top);
    fill_with(dc, inv ? p.main : p.dark);
    const QPoint right[] = {{x + s - k, y + k}, {x + s, y}, {x + s, y + s - k}, {x + s - k, y + s}};
    draw_polygon(dc, right);
}

void draw_pyramid(DrawContext& dc, const PaletteEntry& p, bool inv, int x, int y, int s) {
    const int k = s / 3;
    fill_with(dc, inv ? p.light : p.main);
    const QPoint front[] = {{x, y + s}, {x + s - k, y + s}, {x + s / 2, y}};
    draw_polygon(dc, front);
    fill_with(dc, inv ? p.main : p.dark);
    const QPoint right[] = {{x + s / 2, y}, {x + s, y + s - k}, {x + s - k, y + s}};
    draw_polygon(dc, right);
}

}  // namespace

void draw_block_shape(DrawContext& dc, int d, int x, int y, int s) {
    const bool inverted = d < 0;
    const int t = std::abs(d);
    // Only 1 to 18 name a block type; the engine's passing marks leave the square as it is.
    if (t < 1 || t > 18)
        return;
    const Brush old_brush = dc.brush;
    const Pen old_pen = select_pen(dc, stock_pen(StockPen::black));
    const PaletteEntry& p = block_palette[static_cast<std::size_t>((t - 1) / 3)];
    switch ((t - 1) % 3) {
    case 0: draw_ball(dc, p, inverted, x, y, s); break;
    case 1: draw_cube(dc, p, inverted, x, y, s); break;
    default: draw_pyramid(dc, p, inverted, x, y, s); break;
    }
    select_brush(dc, old_brush);
    select_pen(dc, old_pen);
}

namespace {

// A block on a white square is the same picture wherever it stands, so each look is drawn once
// per size and copied into its cells: the shapes' outlines and chords cost far more than a copy,
// and a full board at twice the density would otherwise take longer than a frame.
struct BlockPictures {
    int size = -1;                    // shape size s in device pixels the pictures are drawn at
    std::array<QImage, 37> by_value;  // drawing value + 18
};
BlockPictures block_pictures;

void forget_block_pictures() { block_pictures = BlockPictures{}; }

const QImage& block_picture(int d, int s) {
    if (block_pictures.size != s) {
        block_pictures = BlockPictures{};
        block_pictures.size = s;
    }
    const int slot = d + 18;  // drawing values -18 to 18
    QImage& picture = block_pictures.by_value[static_cast<std::size_t>(slot)];
    if (picture.isNull()) {
        picture = QImage(s + 1, s + 1, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        DrawContext dc = make_draw_context(painter);
        draw_block_shape(dc, d, 0, 0, s);
    }
    return picture;
}

}  // namespace

void draw_block(DrawContext& dc, int d, int x, int y, int s, bool preview) {
    const Brush old_brush = select_brush(dc, stock_brush(StockBrush::white));
    const int left = device_pixel(dc, x);
    const int top = device_pixel(dc, y);
    // The shape is worked out at its size in device pixels; rounding that size down keeps the
    // white line at the cell's right and bottom at least one device pixel wide.
    const int size = device_length(dc, s);
    const int t = std::abs(d);
    if (!preview) {
        const int right = device_pixel(dc, x + s + 2), bottom = device_pixel(dc, y + s + 2);
        if (t >= 1 && t <= 18 && size >= 0 && !dc.pen.null && dc.pen.colour == QColor(255, 255, 255)) {
            // The square cleared to white is the picture's own white and the strips beside it.
            dc.painter->drawImage(QPoint(left, top), block_picture(d, size));
            const Brush white = stock_brush(StockBrush::white);
            fill_rect(dc, left + size + 1, top, right, bottom, white);
            fill_rect(dc, left, top + size + 1, left + size + 1, bottom, white);
            select_brush(dc, old_brush);
            return;
        }
        draw_rectangle(dc, left, top, right, bottom);
    }
    draw_block_shape(dc, d, left, top, size);
    select_brush(dc, old_brush);
}

namespace {

// The board is drawn into an image of the client area's size in device pixels and copied to
// the screen: drawn there, every shape lands on whole device pixels even where the client area
// itself sits at a fraction of one. Between paints it keeps what was drawn, as a window's
// pixels do.
QImage canvas;

// The device pixels that the region's rectangles touch.
QRegion device_region(const DrawContext& dc, const QRegion& region) {
    QRegion result;
    for (const QRect& r : region)
        result += device_cover(dc, r);
    return result;
}

}  // namespace

void paint_board(QWidget* view, const QRegion& region) {
    const double scale = view->devicePixelRatioF();
    if (canvas.size() != device_size(view->size(), scale) || canvas.devicePixelRatio() != scale) {
        canvas = QImage(device_size(view->size(), scale), QImage::Format_RGB32);
        canvas.setDevicePixelRatio(scale);
        canvas.fill(window_background());
    }
    QRegion pixels;
    {
        QPainter painter(&canvas);
        DrawContext dc = make_draw_context(painter);
        pixels = device_region(dc, region);
        painter.setClipRegion(pixels);
        draw_board(painter, region);
    }
    QPainter screen(view);
    make_draw_context(screen);  // copies pixel for pixel
    for (const QRect& r : pixels)
        screen.drawImage(QRectF(r), canvas, QRectF(r));
}

void draw_board(QPainter& painter, const QRegion& region) {
    DrawContext dc = make_draw_context(painter);
    const QRegion erase = main_window.erase_pending.intersected(region);
    if (!erase.isEmpty()) {
        for (const QRect& r : erase) {
            const QRect d = device_cover(dc, r);
            fill_rect(dc, d.left(), d.top(), d.left() + d.width(), d.top() + d.height(),
                      solid_brush(window_background()));
        }
        main_window.erase_pending -= region;
    }
    const BoardLayout& l = board_layout;
    const int n = board.n;
    if (l.cell < 1 || n <= 0 || board.blocks.empty())
        return;

    const Brush old_brush = select_brush(dc, stock_brush(StockBrush::null));
    const Pen old_pen = select_pen(dc, stock_pen(StockPen::black));
    // The border touches the first row and column and keeps the gap of one logical pixel after
    // the last ones, whatever that gap is wide in device pixels.
    const auto dev = [&dc](int v) { return device_pixel(dc, v); };
    draw_rectangle(dc, dev(l.origin_x) - 1, dev(l.origin_y) - 1, dev(l.right - 1) + 1, dev(l.bottom - 1) + 1);
    select_brush(dc, stock_brush(StockBrush::white));
    const Brush white = dc.brush;
    select_pen(dc, stock_pen(StockPen::white));

    const QRect b = region.boundingRect();
    const CellRange cells = cells_to_paint({b.left(), b.top(), b.left() + b.width(), b.top() + b.height()}, n);
    for (int i = cells.c0; i < cells.c1; ++i) {
        for (int j = cells.r0; j < cells.r1; ++j) {
            const std::size_t at = static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i);
            const int v = board.blocks[at];
            const int d = board.mutants[at] != 0 ? -v : v;
            const int x = i * l.cell + l.origin_x;
            const int y = j * l.cell + l.origin_y;
            if (d != 0)
                draw_block(dc, d, x, y, l.cell - 2, false);
            else
                fill_rect(dc, dev(x), dev(y), dev(x + l.cell), dev(y + l.cell), white);  // white outline too
        }
    }
    select_brush(dc, old_brush);
    select_pen(dc, old_pen);
}
