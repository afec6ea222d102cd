#pragma once
// Cells and the whole client area marked for repainting, and the pending paints run at once.
// SPDX-License-Identifier: GPL-3.0-or-later

// The client rectangle of a half-open range of cells; erase paints the background under it first.
void invalidate_cell_range(int c0, int r0, int c1, int r1, bool erase);
// The whole client area.
void invalidate_client(bool erase);
// Paints every pending region of the window before it returns.
void paint_pending_regions();
