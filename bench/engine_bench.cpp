// Engine cost per tick in random play, and the dearest landing we can build on the largest
// board, with window services that do nothing (the painting has benchmarks of its own).
// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/window_services.h"
#include "records/settings.h"

int repaints = 0;

void invalidate_cells(int, int, int, int, bool) {}
void invalidate_board(bool) {}
Settings settings{};  // the records layer's, which the benchmark does not link

void repaint_now() { ++repaints; }
void show_score() {}
void show_pause_text() {}
void show_bonus() {}
void show_title() {}
void show_next_piece() {}
void play_sound(int) {}
std::string load_text(int) { return "text"; }
bool show_message(const std::string&, const std::string&, MessageKind) { return false; }
bool start_timer(int) { return true; }
void stop_timer() {}
void close_main_window() {}
void offer_result(int, int) {}

namespace {

void new_engine(int n) {
    game_state = GameState{};
    settings = Settings{};
    settings.speed = 1;
    settings.types = 3;
    settings.dimensions = n;
    settings.mutants = 3;
    settings.handicap = 10;
    create_board(n);
    seed_random(2024);
}

void random_play_ticks(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    new_engine(n);
    begin_level();
    std::uint32_t choice = 7;
    for (auto _ : state) {
        choice = choice * 1103515245u + 12345u;
        switch ((choice >> 16) % 10) {
        case 0: press_right(); break;
        case 1: press_up(); break;
        case 2: press_left(); break;
        default: break;
        }
        tick();
        if (!game_state.running)
            begin_level();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(random_play_ticks)->Arg(13)->Arg(21)->Arg(41);

// On the 41 board: a 9 x 9 group around the landing place whose rows then slide across most of
// the board, and columns of long lines below that keep the cascades going pass after pass.
void build_worst_landing() {
    new_engine(41);
    game_state.running = true;
    game_state.type_count = 18;
    game_state.mutant_count = 100;
    game_state.next_piece = {1, 2, 3, Direction::up};
    const int n = 41;
    auto at = [&](int x, int y) -> std::int32_t& { return board.blocks[static_cast<std::size_t>(y * n + x)]; };
    const int cx = 10;
    const int cy = 8;
    for (int y = cy - 4; y <= cy + 4; ++y) {
        for (int x = 0; x < cx - 4; ++x)
            at(x, y) = 4 + (x + y) % 2;
        for (int x = cx - 4; x <= cx + 4; ++x)
            at(x, y) = 3;
    }
    for (int x = 0; x < n; ++x)
        for (int y = 16; y < n; ++y)
            at(x, y) = 6 + x % 2;
    game_state.flying = true;
    game_state.piece = {cx, cy, Direction::right};
}

void worst_landing(benchmark::State& state) {
    int cycles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        build_worst_landing();
        repaints = 0;
        state.ResumeTiming();
        land_piece(false);
        cycles = repaints;
    }
    state.counters["repaints"] = cycles;
}
BENCHMARK(worst_landing)->Unit(benchmark::kMicrosecond);

}  // namespace
