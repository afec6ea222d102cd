#pragma once
// Drawing the board: the six block colours, the three shapes, and the paint handler.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QColor>
#include <array>

#include "platform/drawing/gdi.h"

class QPainter;
class QRegion;
class QWidget;

struct PaletteEntry {
    QColor main, light, dark;
};

extern std::array<PaletteEntry, 6> block_palette;

void init_palette();

// One block whose shape fills (x, y) to (x + s, y + s) inclusive, in logical pixels. d is the
// drawing value: the BlockType, negative for inverted (mutant) shading. Unless preview, the
// block's square of s + 2 pixels is first cleared to white with the selected pen.
void draw_block(DrawContext& dc, int d, int x, int y, int s, bool preview);
// Only the shape, at device pixels (x, y) to (x + s, y + s) inclusive, for pictures that place
// their blocks in device pixels themselves. Values outside 1 to 18 draw nothing.
void draw_block_shape(DrawContext& dc, int d, int x, int y, int s);

// The paint handler of the client area: the border, then every cell the region meets.
void paint_board(QWidget* view, const QRegion& region);
// The same drawing on any painter (clipped to the region by the caller).
void draw_board(QPainter& painter, const QRegion& region);

// The light grey background of the client area.
QColor window_background();
