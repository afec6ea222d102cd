// Level setup, progression and the end of a game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdio>

#include "engine/engine_internal.h"
#include "engine/window_services.h"
#include "records/settings.h"

using namespace engine_ids;

namespace {

// The stored difficulty values are bounded when they are read; the engine still refuses values
// that would divide by zero, give no placement band or make types beyond the palette.
int safe_speed() { return std::max(settings.speed, 1); }

// Free cells of the band that blocks of the current level can be placed on: the rings up to
// level + 1 cells from an edge, and never nearer the centre than n / 2 - 4.
int free_band_cells() {
    const int n = board.n;
    const int max_d = std::min(game_state.level + 1, n / 2 - 4);
    int free = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int ring = std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
            if (ring <= max_d && block_at(x, y) == 0)
                ++free;
        }
    return free;
}

}  // namespace

void place_random_blocks(int count, bool as_mutants) {
    const int n = board.n;
    const int limit = n / 2 - 4;
    if (limit < 0 || count <= 0)
        return;
    // A small board late in a game may have fewer free band cells than blocks asked for; the
    // draws below would then never end. Place no more than the band can hold.
    count = std::min(count, free_band_cells());
    int placed = 0;
    while (placed < count) {
        int d = random_below(game_state.level + 2);
        while (d > limit)
            d = random_below(game_state.level + 2);
        const int side = random_below(4);
        int x = 0;
        int y = 0;
        switch (side) {
        case 0: x = n - 1 - d; y = random_below(n); break;
        case 1: x = d; y = random_below(n); break;
        case 2: x = random_below(n); y = d; break;
        default: x = random_below(n); y = n - 1 - d; break;
        }
        if (block_at(x, y) != 0)
            continue;
        const int type = random_below(game_state.type_count) + 1;
        block_at(x, y) = type;
        if (as_mutants)
            mutant_at(x, y) = type;
        ++placed;
    }
}

void begin_level() {
    GameState& g = game_state;
    const int n = board.n;

    g.score += g.bonus;
    show_score();
    stop_timer();
    g.busy = false;
    g.paused = false;

    if (g.level_complete) {
        show_title();
        g.level += 1;
        g.handicap_count += settings.handicap / 2;
        g.mutant_count = settings.mutants + g.level;
        g.type_count = std::min(g.type_count + 1, 18);
        char text[300];
        std::snprintf(text, sizeof text, "%s %d ?", load_text(text_ready_for_level).c_str(), g.level + 1);
        show_message(text, load_text(text_level_completed), MessageKind::info);
        g.tick_period = std::max(900 / safe_speed() - 20 * g.level, 1);
    } else {
        g.running = true;
        g.level = 0;
        g.handicap_count = settings.handicap;
        g.tick_period = 900 / safe_speed();
        g.mutant_count = settings.mutants;
        g.type_count = std::clamp(settings.types, 1, 18);
        g.score = 0;
        show_title();
        show_score();
    }

    g.bonus = n * g.handicap_count + ((g.level + 1) * (g.level + 1) + 2 * g.mutant_count) * 10;
    show_bonus();

    std::fill(board.blocks.begin(), board.blocks.end(), 0);
    std::fill(board.mutants.begin(), board.mutants.end(), 0);

    g.handicap_count = std::min(g.handicap_count, n * n / 2);
    place_random_blocks(g.handicap_count, false);
    // Only the mutants that really find a place count, or a full band would leave a level that
    // can never be completed.
    g.mutant_count = std::min(g.mutant_count, free_band_cells());
    place_random_blocks(g.mutant_count, true);
    invalidate_board(false);
    g.flying = false;
    draw_next_piece();
    show_next_piece();

    if (!start_timer(g.tick_period)) {
        show_message(load_text(text_no_timer), load_text(text_error), MessageKind::warning);
        close_main_window();
    }
    g.level_complete = false;
}

void game_over() {
    GameState& g = game_state;
    g.running = false;
    stop_timer();
    g.flying = false;
    show_message(load_text(text_game_over), load_text(text_product), MessageKind::info);
    g.busy = false;
    offer_result(g.score, g.level);
}
