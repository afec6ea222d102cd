#pragma once
// Recording window services for engine tests: every call the engine makes is appended to
// `calls` as a short line, so a test can check which calls happen and in which order.
// Include this header from exactly one file of a test executable.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "engine/window_services.h"
#include "records/settings.h"

// The settings record is the records layer's; engine tests keep their own.
Settings settings{};

struct Recorder {
    std::vector<std::string> calls;
    bool timer_available = true;
    bool answer_yes = false;
    int timer_period = 0;  // 0 while no timer runs
    int timer_starts = 0;
    std::vector<std::pair<int, int>> offers;
    std::vector<std::string> messages;  // text|caption of every message box

    void clear() { calls.clear(); }
    int count(const std::string& call) const {
        int c = 0;
        for (const auto& s : calls)
            c += s == call;
        return c;
    }
    int count_prefix(const std::string& prefix) const {
        int c = 0;
        for (const auto& s : calls)
            c += s.rfind(prefix, 0) == 0;
        return c;
    }
};

inline Recorder recorder;

inline void record(const std::string& s) { recorder.calls.push_back(s); }

inline std::string cells_call(int c0, int r0, int c1, int r1, bool erase) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "invalidate_cells(%d,%d,%d,%d,%d)", c0, r0, c1, r1, erase ? 1 : 0);
    return buf;
}

void invalidate_cells(int c0, int r0, int c1, int r1, bool erase) {
    // The engine's ranges must always lie within the board.
    if (c0 < 0 || r0 < 0 || c1 > board.n || r1 > board.n || c0 >= c1 || r0 >= r1)
        record("BAD " + cells_call(c0, r0, c1, r1, erase));
    else
        record(cells_call(c0, r0, c1, r1, erase));
}
void invalidate_board(bool erase) { record(erase ? "invalidate_board(1)" : "invalidate_board(0)"); }
void repaint_now() { record("repaint_now"); }
void show_score() { record("show_score(" + std::to_string(game_state.score) + ")"); }
void show_pause_text() { record("show_pause_text"); }
void show_bonus() { record("show_bonus(" + std::to_string(game_state.bonus) + ")"); }
void show_title() { record("show_title"); }
void show_next_piece() { record("show_next_piece"); }
void play_sound(int id) { record("play_sound(" + std::to_string(id) + ")"); }

// The few texts the engine loads, in both languages.
std::string load_text(int id) {
    static const std::map<int, std::string> texts = {
        {1, "Kreisla '97"},      {2, "Whirlytiles '97"},  {8, "no memory"},   {9, "no memory"},
        {10, "Ein Fehler trat auf !"}, {11, "An error occured !"}, {12, "no timer"}, {13, "no timer"},
        {14, "Spiel - Ende ..."}, {15, "End of Game ..."}, {22, "Fertig f\xC3\xBCr Level"},
        {23, "Ready for Level"}, {24, "Level geschafft !!!"}, {25, "Level completed !!!"},
    };
    const auto it = texts.find(settings.german ? id : id + 1);
    return it == texts.end() ? "?" : it->second;
}

bool show_message(const std::string& text, const std::string& caption, MessageKind kind) {
    const char* k = kind == MessageKind::info ? "info" : kind == MessageKind::warning ? "warning" : "question";
    record("show_message(" + text + "|" + caption + "|" + k + ")");
    recorder.messages.push_back(text + "|" + caption);
    return recorder.answer_yes;
}
bool start_timer(int period) {
    record("start_timer(" + std::to_string(period) + ")");
    if (!recorder.timer_available)
        return false;
    recorder.timer_period = period;
    ++recorder.timer_starts;
    return true;
}
void stop_timer() {
    record("stop_timer");
    recorder.timer_period = 0;
}
void close_main_window() { record("close_main_window"); }
void offer_result(int score, int level) {
    record("offer_result(" + std::to_string(score) + "," + std::to_string(level) + ")");
    recorder.offers.emplace_back(score, level);
}

// A fresh engine with the default difficulty values and an empty board of side n.
inline void reset_engine(int n = 21) {
    game_state = GameState{};
    settings = Settings{};
    settings.german = 0;
    settings.speed = 1;
    settings.types = 3;
    settings.dimensions = n;
    settings.mutants = 1;
    settings.handicap = 5;
    create_board(n);
    recorder = Recorder{};
    engine_testing::slide_lists_before_failure = -1;
}

inline std::int32_t& cell(int x, int y) { return board.blocks[static_cast<std::size_t>(y * board.n + x)]; }
inline std::int32_t& mutant(int x, int y) { return board.mutants[static_cast<std::size_t>(y * board.n + x)]; }

// Puts a flying piece with blocks a, b, c (first to last) at centre (x, y) on the board.
inline void put_piece(int x, int y, Direction d, int a, int b, int c) {
    game_state.running = true;
    game_state.flying = true;
    game_state.piece = {x, y, d};
    if (static_cast<int>(d) < 2) {
        cell(x - 1, y) = a;
        cell(x, y) = b;
        cell(x + 1, y) = c;
    } else {
        cell(x, y - 1) = a;
        cell(x, y) = b;
        cell(x, y + 1) = c;
    }
}

// A row of the block layer as text, e.g. "1 2 0 7".
inline std::string row_text(int y) {
    std::string s;
    for (int x = 0; x < board.n; ++x)
        s += (x ? " " : "") + std::to_string(cell(x, y));
    return s;
}

// The invariants that hold between engine operations.
inline std::string check_invariants() {
    const GameState& g = game_state;
    const int n = board.n;
    for (int i = 0; i < n * n; ++i) {
        const int v = board.blocks[static_cast<std::size_t>(i)];
        if (v < 0 || v > 18)
            return "I1: cell " + std::to_string(i) + " holds " + std::to_string(v);
        if (board.mutants[static_cast<std::size_t>(i)] != 0 && v == 0)
            return "I2: mutant mark on empty cell " + std::to_string(i);
    }
    if (g.flying) {
        const Piece& p = g.piece;
        const bool h = static_cast<int>(p.direction) < 2;
        const int fx = h ? p.x - 1 : p.x, fy = h ? p.y : p.y - 1;
        const int lx = h ? p.x + 1 : p.x, ly = h ? p.y : p.y + 1;
        if (fx < 0 || fy < 0 || lx >= n || ly >= n)
            return "I3: piece outside the board";
        if (cell(fx, fy) == 0 || cell(p.x, p.y) == 0 || cell(lx, ly) == 0)
            return "I3: piece cell empty";
    }
    const int top = std::max(g.type_count, 1);
    const NextPiece& np = g.next_piece;
    for (int t : {np.first, np.centre, np.last})
        if (t < 1 || t > top)
            return "I4: next piece type " + std::to_string(t);
    if (static_cast<int>(np.direction) < 0 || static_cast<int>(np.direction) > 3)
        return "I4: next piece direction";
    if (g.busy)
        return "busy left set";
    return "";
}
