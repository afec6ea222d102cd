#pragma once
// Where the board sits in the client area, and which pixels belong to which cells.
// SPDX-License-Identifier: GPL-3.0-or-later

struct BoardLayout {
    int cell;      // side of one cell in pixels, also the step between cells
    int origin_x;  // top-left pixel of cell (0, 0)
    int origin_y;
    int right;     // exclusive right and bottom edge of the border
    int bottom;
};

extern BoardLayout board_layout;

struct PixelRect {
    int left, top, right, bottom;  // right and bottom exclusive
};

struct CellRange {
    int c0, r0, c1, r1;  // half-open
};

// The layout for a client area of w x h pixels and a board of n x n cells.
BoardLayout layout_for(int w, int h, int n);

// Client rectangle of a half-open range of cells; ranges past the board reach into the margin.
PixelRect cell_rect(int c0, int r0, int c1, int r1);

// The cells a paint of the given update rectangle visits, clamped to the board. Empty when the
// cells are too small to draw.
CellRange cells_to_paint(const PixelRect& update, int n);

// The layout for a client area of w x h pixels and the board size the options say.
void compute_layout(int w, int h);
