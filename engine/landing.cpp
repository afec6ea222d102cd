// What happens when a piece lands: groups of four or more near the landing place are removed,
// the lines behind the gaps slide toward the edge the piece flew to, and cascades follow.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <new>
#include <vector>

#include "engine/engine_internal.h"
#include "engine/window_services.h"

using namespace engine_ids;

namespace engine_testing {
int slide_lists_before_failure = -1;
}

namespace {

constexpr std::int32_t removal_mark = -100;

struct Cell {
    int x, y;
};
using SlideList = std::vector<Cell>;

// A slide list with room for capacity cells, or false when memory has run out.
bool make_slide_list(SlideList& list, std::size_t capacity) {
    if (engine_testing::slide_lists_before_failure == 0)
        return false;
    if (engine_testing::slide_lists_before_failure > 0)
        --engine_testing::slide_lists_before_failure;
    try {
        list.clear();
        list.reserve(capacity);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool out_of_memory() {
    show_message(load_text(text_no_memory), load_text(text_error), MessageKind::warning);
    stop_timer();
    close_main_window();
    return false;
}

// Visits every cell in column order: column by column from the left, top to bottom in each.
template <typename F>
void for_each_in_column_order(F&& f) {
    for (int x = 0; x < board.n; ++x)
        for (int y = 0; y < board.n; ++y)
            f(x, y);
}

// The rectangle that holds every marked cell and hole (every negative value) on the board. The
// sweeps that look only for those visit just this rectangle, in the same column order, so a
// long slide on a large board does not cost a pass over every cell per cycle.
struct MarkedArea {
    int x0, y0, x1, y1;  // inclusive; empty when x0 > x1
};
MarkedArea marked{0, 0, -1, -1};

void note_marked(int x, int y) {
    if (marked.x0 > marked.x1) {
        marked = {x, y, x, y};
        return;
    }
    marked.x0 = std::min(marked.x0, x);
    marked.y0 = std::min(marked.y0, y);
    marked.x1 = std::max(marked.x1, x);
    marked.y1 = std::max(marked.y1, y);
}

template <typename F>
void for_each_marked_in_column_order(F&& f) {
    const int x1 = std::min(marked.x1, board.n - 1);
    const int y1 = std::min(marked.y1, board.n - 1);
    for (int x = std::max(marked.x0, 0); x <= x1; ++x)
        for (int y = std::max(marked.y0, 0); y <= y1; ++y)
            f(x, y);
}

template <typename F>
void for_each_in_window(int x0, int y0, int x1, int y1, F&& f) {
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (inside(x, y))
                f(block_at(x, y));
}

// Marks the group at (sx, sy) and keeps it for removal when it has four or more members, as far
// as it lies in the removal window around (cx, cy); a smaller group is released again.
void examine_group(int sx, int sy, int cx, int cy, int& total) {
    const std::int32_t v = block_at(sx, sy);
    block_at(sx, sy) = -v;
    note_marked(sx, sy);
    const int g = 1 + mark_group(sx, sy, v);
    if (g >= 4) {
        total += g;
        for_each_in_window(cx - 4, cy - 4, cx + 4, cy + 4, [](std::int32_t& c) {
            if (c < 0)
                c = removal_mark;
        });
    } else {
        // The window is not centred: five cells to the left and above, three to the right and
        // below.
        for_each_in_window(cx - 5, cy - 5, cx + 3, cy + 3, [](std::int32_t& c) {
            if (c < 0 && c != removal_mark)
                c = -c;
        });
    }
}

void invalidate_cell(int x, int y) { invalidate_cells(x, y, x + 1, y + 1, true); }

// Unmarks every marked block and empties every hole, naming each cell changed.
void cleanup_sweep() {
    for_each_marked_in_column_order([](int x, int y) {
        std::int32_t& c = block_at(x, y);
        if (c == removal_mark)
            c = 0;
        else if (c < 0)
            c = -c;
        else
            return;
        invalidate_cell(x, y);
    });
    marked = {0, 0, -1, -1};
}

// Empties the cells marked for removal. The slide list takes each one whose upstream neighbour
// is inside the board and was not itself marked for removal when the sweep began.
bool removal_sweep(int total, Step s, SlideList& slides) {
    if (!make_slide_list(slides, static_cast<std::size_t>(total)))
        return false;
    for_each_marked_in_column_order([&](int x, int y) {
        if (block_at(x, y) != removal_mark)
            return;
        const int ux = x - s.dx;
        const int uy = y - s.dy;
        if (inside(ux, uy) && block_at(ux, uy) != removal_mark)
            slides.push_back({x, y});
    });
    GameState& g = game_state;
    for_each_marked_in_column_order([&](int x, int y) {
        if (block_at(x, y) != removal_mark)
            return;
        block_at(x, y) = 0;
        if (mutant_at(x, y) != 0) {
            play_sound(sound_mutant);
            g.mutant_sound_played = true;
            mutant_at(x, y) = 0;
            g.mutant_count -= 1;
            g.score += 10;
            show_score();
            show_title();
        }
        invalidate_cell(x, y);
    });
    return true;
}

// Shifts the affected lines one cell per cycle until nothing is left to slide; every cycle is
// painted before the next.
bool slide_cycles(Direction d, Step s, SlideList& slides) {
    if (slides.empty()) {
        cleanup_sweep();
        repaint_now();
        return true;
    }
    SlideList next;
    while (!slides.empty()) {
        int moved = 0;
        for (const Cell& c : slides)
            moved += slide_line(c.x, c.y, d);
        if (!make_slide_list(next, static_cast<std::size_t>(moved)))
            return false;
        for_each_marked_in_column_order([&](int x, int y) {
            if (block_at(x, y) != removal_mark)
                return;
            for (int k = 1;; ++k) {
                const int wx = x + k * s.dx;
                const int wy = y + k * s.dy;
                if (!inside(wx, wy))
                    break;
                if (block_at(wx, wy) == 0) {
                    next.push_back({wx, wy});
                    break;
                }
            }
        });
        cleanup_sweep();
        repaint_now();
        slides.swap(next);
    }
    return true;
}

}  // namespace

int mark_group(int x, int y, int t) {
    // An explicit stack: a group can reach every cell of the board.
    static std::vector<Cell> stack;
    stack.clear();
    stack.push_back({x, y});
    int count = 0;
    while (!stack.empty()) {
        const Cell c = stack.back();
        stack.pop_back();
        const Cell neighbours[4] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}};
        for (const Cell& nb : neighbours) {
            if (inside(nb.x, nb.y) && block_at(nb.x, nb.y) == t) {
                block_at(nb.x, nb.y) = -t;
                note_marked(nb.x, nb.y);
                ++count;
                stack.push_back(nb);
            }
        }
    }
    return count;
}

int slide_line(int x, int y, Direction d) {
    const Step s = unit_step(d);
    int moved = 0;
    for (;;) {
        const int ux = x - s.dx;
        const int uy = y - s.dy;
        if (!inside(x, y) || !inside(ux, uy) || block_at(ux, uy) == 0)
            return moved > 0 ? 1 : 0;
        std::int32_t& here = block_at(x, y);
        std::int32_t& up = block_at(ux, uy);
        if ((here == 0 || here == removal_mark) && up > 0) {
            here = -up;  // moved in this cycle: stays marked until the cleanup sweep
            up = removal_mark;
            note_marked(x, y);
            note_marked(ux, uy);
            if (mutant_at(ux, uy) != 0) {
                mutant_at(x, y) = mutant_at(ux, uy);
                mutant_at(ux, uy) = 0;
            }
            ++moved;
        }
        x = ux;
        y = uy;
    }
}

int group_score(int n, bool dropped) {
    const int points = n >= 4 ? n * (n - 3) : 0;
    return dropped ? 2 * points : points;
}

bool land_piece(bool dropped) {
    GameState& g = game_state;
    const Piece p = g.piece;
    const Step s = unit_step(p.direction);
    const bool horizontal = is_horizontal(p.direction);
    const Cell cells[3] = {
        horizontal ? Cell{p.x - 1, p.y} : Cell{p.x, p.y - 1},
        Cell{p.x, p.y},
        horizontal ? Cell{p.x + 1, p.y} : Cell{p.x, p.y + 1},
    };

    // Between engine operations no cell is marked.
    marked = {0, 0, -1, -1};
    int total = 0;
    for (const Cell& c : cells)
        if (block_at(c.x, c.y) > 0)
            examine_group(c.x, c.y, p.x, p.y, total);

    SlideList slides;
    while (total > 0) {
        g.score += group_score(total, dropped);
        show_score();
        show_title();
        if (!removal_sweep(total, s, slides))
            return out_of_memory();
        repaint_now();
        if (!slide_cycles(p.direction, s, slides))
            return out_of_memory();

        total = 0;
        for_each_in_column_order([&](int x, int y) {
            if (block_at(x, y) > 0)
                examine_group(x, y, x, y, total);
        });
    }
    return true;
}
