// The game timer at 1 ms with a piece in flight: how many ticks a second the game's window
// really runs, against what a bare widget with the same precise 1 ms timer gets in the same
// process, and against the same bare widget when it also repaints a few cells on every tick.
// They take turns, in a rotating order, several rounds, so that a drift of the machine hits all.
//
// The game's ticks are counted as the timer events that reach the main window's own timer
// handler (an event filter sees each one just before it runs tick). Before a tick would let the
// piece land, the piece is put back at the start of its row, so every tick is a flight step:
// four cells named to the window and painted by the event loop, as in play.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

#include "engine/engine.h"
#include "engine/window_services.h"
#include "resources/ids.h"
#include "window/commands.h"
#include "window/game_window.h"
#include "window/layout.h"
#include "window/main_window.h"

namespace {

// The yardstick: a plain widget whose timer handler only counts. With paint_per_tick it also
// has a strip of four cells repainted on every tick, one cell further each time, as the piece's
// cells are: what any widget that paints at that rate pays to the window system.
class BareTimerWidget : public QWidget {
  public:
    long ticks = 0;
    bool paint_per_tick = false;
    QRect strip;

    BareTimerWidget() { setAttribute(Qt::WA_OpaquePaintEvent); }

  protected:
    void timerEvent(QTimerEvent*) override {
        ++ticks;
        if (!paint_per_tick || strip.isEmpty())
            return;
        const int step = strip.height();
        strip.moveLeft(strip.right() + step < width() ? strip.left() + step : 0);
        update(strip);
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), ticks % 2 ? Qt::white : Qt::red);
    }
};

std::int32_t& block(int x, int y) { return board.blocks[static_cast<std::size_t>(y * board.n + x)]; }

// The piece flies right along the middle row, which is kept empty.
void put_piece_at_row_start() {
    const int n = board.n;
    const int y = n / 2;
    for (int x = 0; x < n; ++x) {
        block(x, y) = 0;
        board.mutants[static_cast<std::size_t>(y * n + x)] = 0;
    }
    const NextPiece& next = game_state.next_piece;
    block(1, y) = next.first;
    block(2, y) = next.centre;
    block(3, y) = next.last;
    game_state.piece = {2, y, Direction::right};
    game_state.flying = true;
    invalidate_cells(0, y, n, y + 1, false);
}

// Counts the paints of the client area while the game's turns run.
class PaintCounter : public QObject {
  public:
    long paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Counts the game timer's events on the main window, and keeps the piece from landing.
class GameTickCounter : public QObject {
  public:
    long ticks = 0;
    long steps = 0;  // ticks that moved the piece one cell: each tick did its work

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Timer || main_window.timer_id == 0 ||
            static_cast<QTimerEvent*>(event)->timerId() != main_window.timer_id)
            return false;
        ++ticks;
        if (game_state.piece.x == last_x_ + 1)
            ++steps;
        if (game_state.piece.x >= board.n - 4)
            put_piece_at_row_start();
        last_x_ = game_state.piece.x;
        return false;
    }

  private:
    int last_x_ = -1;
};

// Runs the event loop for the given time; returns the seconds it really ran.
double run_event_loop(int ms) {
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return static_cast<double>(clock.nsecsElapsed()) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The three turns of a round, taken in a rotating order.
enum class Turn { game, bare, painting };

// Arguments: the client area (0 the saved window size, 1 a 1920 x 1080 client), the seconds of
// each turn, the number of rounds (one turn of each kind per round).
void tick_rate_at_1ms(benchmark::State& state) {
    QWidget* window = main_window.window;
    if (!window || main_window.destroyed) {
        state.SkipWithError("no game window");
        return;
    }
    if (state.range(0) == 1) {
        const QSize extra = window->size() - main_window.client->size();
        window->resize(QSize(1920, 1080) + extra);
    } else {
        window->resize(390, 466);
    }
    const int turn_ms = static_cast<int>(state.range(1) * 1000);
    const int rounds = static_cast<int>(state.range(2));

    BareTimerWidget bare;
    bare.setWindowTitle("bare timer");
    bare.setGeometry(window->geometry().translated(window->width() + 20, 0));
    bare.show();
    QApplication::processEvents();
    bare.strip = QRect(0, bare.height() / 2, 4 * board_layout.cell, board_layout.cell);

    dispatch_command(IDM_NEW_GAME);
    stop_timer();
    GameTickCounter counter;
    window->installEventFilter(&counter);
    PaintCounter paints;

    const auto game_turn = [&] {
        put_piece_at_row_start();
        repaint_now();
        const long before = counter.ticks;
        main_window.client->installEventFilter(&paints);
        if (!start_timer(1))
            return 0.0;
        const double seconds = run_event_loop(turn_ms);
        stop_timer();
        main_window.client->removeEventFilter(&paints);
        return static_cast<double>(counter.ticks - before) / seconds;
    };
    const auto bare_turn = [&](bool painting) {
        bare.paint_per_tick = painting;
        const long before = bare.ticks;
        const int id = bare.startTimer(1, Qt::PreciseTimer);
        const double seconds = run_event_loop(turn_ms);
        bare.killTimer(id);
        return static_cast<double>(bare.ticks - before) / seconds;
    };

    std::vector<double> game_rates, bare_rates, painting_rates, ratios, painting_ratios;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            double game = 0, plain = 0, painting = 0;
            for (int k = 0; k < 3; ++k) {
                switch (static_cast<Turn>((round + k) % 3)) {
                case Turn::game: game = game_turn(); break;
                case Turn::bare: plain = bare_turn(false); break;
                case Turn::painting: painting = bare_turn(true); break;
                }
            }
            if (game == 0) {
                state.SkipWithError("no game timer");
                break;
            }
            game_rates.push_back(game);
            bare_rates.push_back(plain);
            painting_rates.push_back(painting);
            ratios.push_back(game / plain);
            painting_ratios.push_back(game / painting);
        }
        state.SetIterationTime(3.0 * rounds * turn_ms / 1000.0);
    }
    window->removeEventFilter(&counter);
    stop_timer();
    game_state.running = false;
    game_state.flying = false;

    if (ratios.empty())
        return;
    state.counters["game_hz"] = median(game_rates);
    state.counters["bare_hz"] = median(bare_rates);
    state.counters["painting_hz"] = median(painting_rates);
    state.counters["game_min_hz"] = *std::min_element(game_rates.begin(), game_rates.end());
    state.counters["bare_min_hz"] = *std::min_element(bare_rates.begin(), bare_rates.end());
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_to_painting"] = median(painting_ratios);
    // Every counted tick should have moved the piece, but for the re-placements.
    state.counters["steps_per_tick"] =
        counter.ticks > 0 ? static_cast<double>(counter.steps) / static_cast<double>(counter.ticks) : 0;
    // The event loop paints what each tick named; fewer than one paint a tick means merged frames.
    state.counters["paints_per_tick"] =
        counter.ticks > 0 ? static_cast<double>(paints.paints) / static_cast<double>(counter.ticks) : 0;
}
BENCHMARK(tick_rate_at_1ms)
    ->ArgNames({"big", "turn_s", "rounds"})
    ->Args({0, 1, 9})
    ->Args({1, 1, 9})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
