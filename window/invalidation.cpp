// Cells and the whole client area the engine names as changed, turned into regions to repaint.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/invalidation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "engine/engine.h"
#include "window/accessibility.h"
#include "window/layout.h"
#include "window/main_window.h"

namespace {

void invalidate(const QRect& r, bool erase) {
    QWidget* view = main_window.client;
    if (!view || main_window.destroyed)
        return;
    if (erase)
        main_window.erase_pending += r;
    view->update(r);
}

}  // namespace

void invalidate_cell_range(int c0, int r0, int c1, int r1, bool erase) {
    if (board_layout.cell < 1)
        return;
    const PixelRect p = cell_rect(c0, r0, c1, r1);
    invalidate(QRect(p.left, p.top, p.right - p.left, p.bottom - p.top), erase);
    board_cells_changed(c0, r0, c1, r1);
}

void invalidate_client(bool erase) {
    if (main_window.client)
        invalidate(main_window.client->rect(), erase);
    board_cells_changed(0, 0, board.n, board.n);
}

void paint_pending_regions() {
    if (!main_window.window || main_window.destroyed)
        return;
    // Paints every pending region of the window before returning.
    QCoreApplication::sendPostedEvents(main_window.window, QEvent::UpdateRequest);
}
