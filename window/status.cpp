// Score, bonus and the next piece in the status bar; the product and the next highscore in the
// title line.
#include "window/status.h"

#include <QPainter>
#include <QPixmap>
#include <cstdio>

#include "engine/engine.h"
#include "engine/window_services.h"
#include "platform/gdi.h"
#include "platform/status_bar.h"
#include "records/highscores.h"
#include "resources/ids.h"
#include "window/board_painter.h"
#include "window/game_window.h"
#include "window/main_window.h"

namespace {

StatusBar* bar = nullptr;

std::string label_and_number(int label_id, long number) {
    char text[256];
    std::snprintf(text, sizeof text, "%s %ld", load_text(label_id).c_str(), number);
    return text;
}

void draw_preview(DrawContext& dc, const QRect& item) {
    if (!main_window.preview)
        return;
    draw_preview_bitmap();
    copy_pixmap(dc, item.left() + 1, item.top() + 1, 84, 16, *main_window.preview, 0, 0);
}

}  // namespace

StatusBar* game_status_bar() { return bar; }

void create_game_status_bar() {
    bar = create_status_bar(main_window.client);
    bar->setObjectName("status");
    const int edges[3] = {-1, -1, -1};
    set_status_parts(*bar, edges);
    set_status_text(*bar, 0, load_text(IDS_SCORE));
    set_status_text(*bar, 1, load_text(IDS_BONUS));
    main_window.preview = new QPixmap(96, 18);
    main_window.preview->fill(button_face_colour());
    set_status_owner_draw(*bar, 2, draw_preview);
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

void show_score() {
    if (bar && !main_window.destroyed)
        set_status_text(*bar, 0, label_and_number(IDS_SCORE, game_state.score));
}

void show_pause_text() {
    if (bar && !main_window.destroyed)
        set_status_text(*bar, 0, load_text(IDS_PAUSED));
}

void show_bonus() {
    if (bar && !main_window.destroyed)
        set_status_text(*bar, 1, label_and_number(IDS_BONUS, game_state.bonus));
}

void show_title() {
    if (!main_window.window || main_window.destroyed)
        return;
    char title[256];
    std::snprintf(title, sizeof title, "%s (%s: %ld)", load_text(IDS_PRODUCT).c_str(),
                  load_text(IDS_NEXT_HIGHSCORE).c_str(), static_cast<long>(next_highscore(game_state.score)));
    main_window.window->setWindowTitle(QString::fromUtf8(title));
}

void show_next_piece() {
    if (bar && !main_window.destroyed)
        bar->update();
}

void draw_preview_bitmap() {
    QPainter painter(main_window.preview);
    DrawContext dc = make_draw_context(painter);
    const QColor face = button_face_colour();
    select_brush(dc, solid_brush(face));
    const Pen old_pen = select_pen(dc, solid_pen(0, face));
    draw_rectangle(dc, 0, 0, 84, 16);
    select_pen(dc, old_pen);

    const NextPiece& next = game_state.next_piece;
    draw_block(dc, next.first, 1, 1, 14, true);
    draw_block(dc, next.centre, 15, 1, 14, true);
    draw_block(dc, next.last, 29, 1, 14, true);

    select_brush(dc, stock_brush(StockBrush::grey));
    static const QPoint arrows[4][3] = {
        {{64, 3}, {64, 13}, {72, 8}},   // right
        {{64, 8}, {72, 13}, {72, 3}},   // left
        {{64, 13}, {72, 13}, {68, 4}},  // up
        {{64, 3}, {72, 3}, {68, 12}},   // down
    };
    const int d = static_cast<int>(next.direction);
    draw_polygon(dc, arrows[d >= 0 && d < 4 ? d : 0]);
}
