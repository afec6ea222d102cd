// What one paint of the board costs in the real window: a full repaint of a 41 x 41 board full of
// blocks in a 1920 x 1080 client area, and the frame of a moving piece (four cells). The paint is
// forced synchronously through the game's own services, so each figure covers the whole road:
// the update region, the paint event, drawing into the canvas, and the copy to the screen.
// Two figures without the widget around them say where the time of a paint goes. Each figure
// carries the scale factor it ran at (QT_SCALE_FACTOR decides it for the window); the board's
// drawing alone runs at 1 and at 2 side by side in every run.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

#include "engine/engine.h"
#include "engine/window_services.h"
#include "platform/drawing/gdi.h"
#include "window/board_painter.h"
#include "window/game_window.h"
#include "window/layout.h"
#include "window/main_window.h"

namespace {

constexpr int client_width = 1920;
constexpr int client_height = 1080;

// Counts the paint events of the client area, so that a benchmark that painted nothing says so.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Every cell a block of one of the 18 types, about one in eight a mutant; the same board each run.
void fill_board() {
    std::uint32_t r = 2024;
    auto next = [&r] {
        r = r * 1103515245u + 12345u;
        return static_cast<int>((r >> 16) & 0x7fff);
    };
    for (std::size_t at = 0; at < board.blocks.size(); ++at) {
        board.blocks[at] = next() % 18 + 1;
        board.mutants[at] = next() % 8 == 0 ? board.blocks[at] : 0;
    }
}

// The client area at the given size; false when the platform would not have it.
bool size_client(int w, int h) {
    QWidget* window = main_window.window;
    QWidget* client = main_window.client;
    const QSize extra = window->size() - client->size();
    window->resize(QSize(w, h) + extra);
    QApplication::processEvents();
    return client->size() == QSize(w, h);
}

bool set_up(benchmark::State& state) {
    if (!main_window.window || main_window.destroyed || board.n != 41) {
        state.SkipWithError("no game window with a 41 x 41 board");
        return false;
    }
    if (!size_client(client_width, client_height)) {
        state.SkipWithError("the client area could not be sized to 1920 x 1080");
        return false;
    }
    fill_board();
    invalidate_board(true);
    repaint_now();
    state.counters["cell_px"] = board_layout.cell;
    state.counters["scale"] = main_window.client->devicePixelRatioF();
    return true;
}

void report_paints(benchmark::State& state, const PaintCounter& counter) {
    state.counters["paints_per_iter"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
    if (counter.paints == 0)
        state.SkipWithError("nothing was painted");
}

// The whole client area invalidated with erase, as after the options dialog, painted at once.
void paint_full_board_erased(benchmark::State& state) {
    if (!set_up(state))
        return;
    PaintCounter counter;
    main_window.client->installEventFilter(&counter);
    for (auto _ : state) {
        invalidate_board(true);
        repaint_now();
    }
    main_window.client->removeEventFilter(&counter);
    report_paints(state, counter);
    state.SetItemsProcessed(state.iterations() * board.n * board.n);
}
BENCHMARK(paint_full_board_erased)->Unit(benchmark::kMillisecond);

// The whole client area repainted without erase (QWidget::repaint).
void paint_full_board(benchmark::State& state) {
    if (!set_up(state))
        return;
    PaintCounter counter;
    main_window.client->installEventFilter(&counter);
    for (auto _ : state)
        main_window.client->repaint();
    main_window.client->removeEventFilter(&counter);
    report_paints(state, counter);
    state.SetItemsProcessed(state.iterations() * board.n * board.n);
}
BENCHMARK(paint_full_board)->Unit(benchmark::kMillisecond);

// One frame of a piece flying right along a row: the four cells the engine names per tick.
void paint_moving_piece(benchmark::State& state) {
    if (!set_up(state))
        return;
    PaintCounter counter;
    main_window.client->installEventFilter(&counter);
    const int n = board.n;
    int x = 1;
    for (auto _ : state) {
        invalidate_cells(x - 1, n / 2, x + 3, n / 2 + 1, false);
        repaint_now();
        x = x + 1 < n - 2 ? x + 1 : 1;
    }
    main_window.client->removeEventFilter(&counter);
    report_paints(state, counter);
}
BENCHMARK(paint_moving_piece)->Unit(benchmark::kMicrosecond);

// The board's drawing alone, into an image of the client's size in device pixels at a scale
// factor: no widget, no copy to the screen.
void draw_board_at(benchmark::State& state, double scale) {
    if (!set_up(state))
        return;
    QImage image(static_cast<int>(std::ceil(client_width * scale)), static_cast<int>(std::ceil(client_height * scale)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    const QRegion all(0, 0, client_width, client_height);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setClipRegion(all);  // as the paint handler does
        draw_board(painter, all);
    }
    state.counters["scale"] = scale;
    state.SetItemsProcessed(state.iterations() * board.n * board.n);
}
void draw_board_only(benchmark::State& state) { draw_board_at(state, 1); }
BENCHMARK(draw_board_only)->Unit(benchmark::kMillisecond);
// The same at twice the density, side by side with it in every run.
void draw_board_only_at_scale_2(benchmark::State& state) { draw_board_at(state, 2); }
BENCHMARK(draw_board_only_at_scale_2)->Unit(benchmark::kMillisecond);

// One block of each shape at the 41-board cell size (ball, cube, pyramid; plain and mutant).
void draw_one_block(benchmark::State& state) {
    if (!set_up(state))
        return;
    const int type = static_cast<int>(state.range(0));
    const int s = board_layout.cell - 2;
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawContext dc = make_draw_context(painter);
    select_pen(dc, stock_pen(StockPen::white));
    for (auto _ : state)
        draw_block(dc, type, 4, 4, s, false);
}
BENCHMARK(draw_one_block)->ArgName("type")->Arg(1)->Arg(2)->Arg(3)->Arg(-1)->Arg(-2)->Arg(-3)->Unit(
    benchmark::kMicrosecond);

}  // namespace
