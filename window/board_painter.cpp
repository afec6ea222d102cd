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

void init_palette() {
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
    // The shadow crescent along the lower right, then the body over most of it.
    fill_with(dc, inv ? p.main : p.dark);
    draw_chord(dc, x, y, x + s + 1, y + s + 1, x + s / 3, y + s + 1, x + s + 1, y);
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

void draw_block(DrawContext& dc, int d, int x, int y, int s, bool preview) {
    const bool inverted = d < 0;
    const int t = std::abs(d);
    const Brush old_brush = select_brush(dc, stock_brush(StockBrush::white));
    if (!preview)
        draw_rectangle(dc, x, y, x + s + 2, y + s + 2);
    const Pen old_pen = select_pen(dc, stock_pen(StockPen::black));
    // Only 1 to 18 name a block type; the engine's passing marks stay a white square.
    if (t >= 1 && t <= 18) {
        const PaletteEntry& p = block_palette[static_cast<std::size_t>((t - 1) / 3)];
        switch ((t - 1) % 3) {
        case 0: draw_ball(dc, p, inverted, x, y, s); break;
        case 1: draw_cube(dc, p, inverted, x, y, s); break;
        default: draw_pyramid(dc, p, inverted, x, y, s); break;
        }
    }
    select_brush(dc, old_brush);
    select_pen(dc, old_pen);
}

namespace {

// The board is drawn into an image of the client area's logical size and copied to the screen,
// so that the classic one-pixel rules give the same picture at any scale factor (pixels are
// then simply enlarged). Between paints it keeps what was drawn, as a window's pixels do.
QImage canvas;

}  // namespace

void paint_board(QWidget* view, const QRegion& region) {
    if (canvas.size() != view->size()) {
        canvas = QImage(view->size(), QImage::Format_RGB32);
        canvas.fill(window_background());
    }
    {
        QPainter painter(&canvas);
        painter.setClipRegion(region);
        draw_board(painter, region);
    }
    QPainter screen(view);
    for (const QRect& r : region)
        screen.drawImage(r, canvas, r);
}

void draw_board(QPainter& painter, const QRegion& region) {
    DrawContext dc = make_draw_context(painter);
    const QRegion erase = main_window.erase_pending.intersected(region);
    if (!erase.isEmpty()) {
        for (const QRect& r : erase)
            painter.fillRect(r, window_background());
        main_window.erase_pending -= region;
    }
    const BoardLayout& l = board_layout;
    const int n = board.n;
    if (l.cell < 1 || n <= 0 || board.blocks.empty())
        return;

    const Brush old_brush = select_brush(dc, stock_brush(StockBrush::null));
    const Pen old_pen = select_pen(dc, stock_pen(StockPen::black));
    draw_rectangle(dc, l.origin_x - 1, l.origin_y - 1, l.right, l.bottom);
    select_brush(dc, stock_brush(StockBrush::white));
    select_pen(dc, stock_pen(StockPen::white));

    const QRect b = region.boundingRect();
    const CellRange cells = cells_to_paint({b.left(), b.top(), b.left() + b.width(), b.top() + b.height()}, n);
    for (int i = cells.c0; i < cells.c1; ++i) {
        for (int j = cells.r0; j < cells.r1; ++j) {
            const std::size_t at = static_cast<std::size_t>(j * n + i);
            const int v = board.blocks[at];
            const int d = board.mutants[at] != 0 ? -v : v;
            const int x = i * l.cell + l.origin_x;
            const int y = j * l.cell + l.origin_y;
            if (d != 0)
                draw_block(dc, d, x, y, l.cell - 2, false);
            else
                draw_rectangle(dc, x, y, x + l.cell, y + l.cell);
        }
    }
    select_brush(dc, old_brush);
    select_pen(dc, old_pen);
}
