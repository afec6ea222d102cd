#pragma once
// The texts a screen reader is given for what the game only draws: the board's name, its cells'
// blocks, the next piece. German and English; only the accessible objects use them.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

enum class ReaderText {
    board_name,     // the board, followed by its size: "Spielfeld 21 × 21"
    empty_cell,
    mutant,         // added to a block's name
    flying,         // added to a block of the flying bar
    next_piece,     // the preview's name
    towards_right,  // the direction the next piece will fly, after its blocks
    towards_left,
    towards_up,
    towards_down,
};

// The text in German when german is nonzero, in English otherwise.
std::string reader_text(ReaderText text, int german);

// A block of type 1 to 18 by its colour and shape ("rote Kugel", "red ball"); empty for any other
// value.
std::string block_name(int type, int german);
