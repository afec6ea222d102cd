#pragma once
// The game engine: the board and its two layers, the game state, level setup, flight, landing
// and the player's moves. It knows nothing of windows and reports only through the window
// services of window_services.h.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <vector>

enum class Direction { right = 0, left = 1, up = 2, down = 3 };

struct Piece {
    int x;
    int y;
    Direction direction;
};

struct NextPiece {
    int first;
    int centre;
    int last;
    Direction direction;
};

struct GameState {
    bool running;
    int level;
    int score;
    int bonus;
    int handicap_count;
    int mutant_count;
    int type_count;
    int tick_period;
    bool flying;
    bool paused;
    bool busy;
    bool drop_requested;
    bool level_complete;
    bool mutant_sound_played;
    Piece piece;
    NextPiece next_piece;
    std::uint32_t random_state;
};

// Block layer values: 0 empty, 1..18 a BlockType; inside the landing only, -1..-18 a marked
// block and -100 a cell marked for removal or a hole just left by a slide.
// Cell (x, y) is element y * n + x of either layer.
struct Board {
    int n;
    std::vector<std::int32_t> blocks;
    std::vector<std::int32_t> mutants;  // nonzero where the block is a mutant
};

extern GameState game_state;
extern Board board;

// Board lifetime
bool create_board(int n);
void release_board();

// Random generator
void seed_random(std::uint32_t seed);
int next_random();
int random_below(int k);
void draw_next_piece();

// Levels
void begin_level();
void game_over();
void place_random_blocks(int count, bool as_mutants);

// Flight and landing
void tick();
bool land_piece(bool dropped);
int mark_group(int x, int y, int t);
int slide_line(int x, int y, Direction d);
int group_score(int n, bool dropped);

// Player controls
void press_right();
void press_left();
void press_up();
void press_down();
void drop_piece();
void toggle_pause();
void end_game();
void stop_game();
