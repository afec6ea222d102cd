// Score, bonus and the next piece in the status bar; the product and the next highscore in the
// title line.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/status.h"

#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "engine/engine.h"
#include "platform/drawing/gdi.h"
#include "platform/accessibility/status_bar_accessible.h"
#include "platform/drawing/status_bar.h"
#include "records/dialog_context.h"
#include "records/game_text.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "resources/reader_texts.h"
#include "resources/ids.h"
#include "window/accessibility.h"
#include "window/board_painter.h"
#include "window/main_window.h"

namespace {

StatusBar* bar = nullptr;
// The title shows the next highscore once a game or a language switch has shown it; before
// that it is the product name alone.
bool title_has_highscore = false;
bool title_refresh_pending = false;

// After a change of the table. Later, from the event loop: the save that follows an entered
// result may still merge another copy's rows into the table.
void refresh_title_later() {
    if (!title_has_highscore || title_refresh_pending || !main_window.window)
        return;
    title_refresh_pending = true;
    QTimer::singleShot(0, main_window.window, [] {
        title_refresh_pending = false;
        set_title_text();
    });
}

std::string label_and_number(int label_id, long number) {
    char text[256];
    std::snprintf(text, sizeof text, "%s %ld", game_text(label_id).c_str(), number);
    return text;
}

// The preview bitmap holds device pixels at the status bar's scale, so that its blocks are
// drawn at the resolution they are shown at; a move to a screen of another scale makes it anew.
void fit_preview_to(double scale) {
    QPixmap*& preview = main_window.preview;
    if (!preview || preview->devicePixelRatio() == scale)
        return;
    *preview = QPixmap(device_size(QSize(96, 18), scale));
    preview->setDevicePixelRatio(scale);
    preview->fill(button_face_colour());
}

void draw_preview(DrawContext& dc, const QRect& item) {
    if (!main_window.preview)
        return;
    fit_preview_to(dc.scale);
    draw_preview_bitmap();
    const int one = device_length(dc, 1);
    copy_pixmap(dc, item.left() + one, item.top() + one, device_length(dc, 84), device_length(dc, 16),
                *main_window.preview, 0, 0);
}

}  // namespace

void create_game_status_bar() {
    bar = create_status_bar(main_window.client);
    bar->setObjectName("status");
    const int edges[3] = {-1, -1, -1};
    set_status_parts(*bar, edges);
    set_status_text(*bar, 0, game_text(IDS_SCORE));
    set_status_text(*bar, 1, game_text(IDS_BONUS));
    main_window.preview = new QPixmap(96, 18);
    main_window.preview->fill(button_face_colour());
    fit_preview_to(bar->devicePixelRatioF());
    set_status_owner_draw(*bar, 2, draw_preview);
    // The blocks go into the name as well: a reader that speaks the status bar speaks its
    // parts' names and leaves descriptions for a closer look.
    set_status_part_accessible(
        *bar, 2,
        [] {
            const std::string blocks = next_piece_description();
            const std::string name = reader_text(ReaderText::next_piece, settings.german);
            return blocks.empty() ? name : name + ": " + blocks;
        },
        next_piece_description);
    title_has_highscore = false;
    title_refresh_pending = false;
    dialog_context.table_changed = refresh_title_later;
}

std::array<int, 3> status_part_edges(int w) { return {w / 3, 2 * (w / 3), -1}; }

void layout_status_bar(int w, int h) {
    if (!bar)
        return;
    place_status_bar(*bar, w, h);
    const std::array<int, 3> edges = status_part_edges(w);
    set_status_parts(*bar, edges);
}

int next_highscore(int score) {
    for (int i = highscore_rows - 1; i >= 0; --i)
        if (highscores.scores[static_cast<std::size_t>(i)] >= score)
            return highscores.scores[static_cast<std::size_t>(i)];
    return highscores.scores[0];
}

void set_score_text() {
    if (bar && !main_window.destroyed)
        set_status_text(*bar, 0, label_and_number(IDS_SCORE, game_state.score));
}

void set_pause_text() {
    if (bar && !main_window.destroyed)
        set_status_text(*bar, 0, game_text(IDS_PAUSED));
}

void set_bonus_text() {
    if (bar && !main_window.destroyed)
        set_status_text(*bar, 1, label_and_number(IDS_BONUS, game_state.bonus));
}

void set_title_text() {
    if (!main_window.window || main_window.destroyed)
        return;
    char title[256];
    std::snprintf(title, sizeof title, "%s (%s: %ld)", game_text(IDS_PRODUCT).c_str(),
                  game_text(IDS_NEXT_HIGHSCORE).c_str(), static_cast<long>(next_highscore(game_state.score)));
    main_window.window->setWindowTitle(QString::fromUtf8(title));
    title_has_highscore = true;
}

void redraw_next_piece() {
    if (bar && !main_window.destroyed) {
        bar->update();
        announce_status_part(*bar, 2);
    }
}

void draw_preview_bitmap() {
    if (!main_window.preview)
        return;
    QPainter painter(main_window.preview);
    DrawContext dc = make_draw_context(painter);
    const auto dev = [&dc](int v) { return device_pixel(dc, v); };
    const QColor face = button_face_colour();
    select_brush(dc, solid_brush(face));
    const Pen old_pen = select_pen(dc, solid_pen(0, face));
    draw_rectangle(dc, 0, 0, dev(84), dev(16));
    select_pen(dc, old_pen);

    // Three blocks of 15 x 15 pixels that share their touching columns; placed one block's size
    // apart in device pixels, they share exactly one column at any scale.
    const NextPiece& next = game_state.next_piece;
    const int s = device_length(dc, 14);
    draw_block_shape(dc, next.first, dev(1), dev(1), s);
    draw_block_shape(dc, next.centre, dev(1) + s, dev(1), s);
    draw_block_shape(dc, next.last, dev(1) + 2 * s, dev(1), s);

    select_brush(dc, stock_brush(StockBrush::grey));
    static const QPoint arrows[4][3] = {
        {{64, 3}, {64, 13}, {72, 8}},   // right
        {{64, 8}, {72, 13}, {72, 3}},   // left
        {{64, 13}, {72, 13}, {68, 4}},  // up
        {{64, 3}, {72, 3}, {68, 12}},   // down
    };
    const int d = static_cast<int>(next.direction);
    QPoint arrow[3];
    for (int i = 0; i < 3; ++i) {
        const QPoint& p = arrows[d >= 0 && d < 4 ? d : 0][i];
        arrow[i] = QPoint(dev(p.x()), dev(p.y()));
    }
    draw_polygon(dc, arrow);
}
