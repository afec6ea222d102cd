// Where the board sits in the client area, and which pixels belong to which cells.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/layout.h"

#include <algorithm>

#include "records/settings.h"

BoardLayout board_layout{};

BoardLayout layout_for(int w, int h, int n) {
    BoardLayout l{};
    const int avail = h - 10 < w ? h - 40 : w - 20;
    l.cell = n > 0 ? avail / n : 0;
    const int b = n * l.cell + 2;
    l.origin_x = (w - b) / 2;
    l.origin_y = (h - b) / 2 - 10;
    l.right = l.origin_x + b;
    l.bottom = l.origin_y + b;
    return l;
}

PixelRect cell_rect(int c0, int r0, int c1, int r1) {
    const BoardLayout& l = board_layout;
    return {c0 * l.cell + l.origin_x, r0 * l.cell + l.origin_y, c1 * l.cell + l.origin_x, r1 * l.cell + l.origin_y};
}

CellRange cells_to_paint(const PixelRect& update, int n) {
    const BoardLayout& l = board_layout;
    if (l.cell < 1 || n <= 0)
        return {0, 0, 0, 0};
    CellRange r;
    r.c0 = std::max((update.left - l.origin_x) / l.cell, 0);
    r.r0 = std::max((update.top - l.origin_y) / l.cell, 0);
    r.c1 = std::min((update.right - l.origin_x) / l.cell + 1, n);
    r.r1 = std::min((update.bottom - l.origin_y) / l.cell + 1, n);
    return r;
}

void compute_layout(int w, int h) {
    // The size the options say, not the board's: after the options dialog the layout is made
    // for the new size before the board itself is replaced.
    board_layout = layout_for(w, h, settings.dimensions);
}
