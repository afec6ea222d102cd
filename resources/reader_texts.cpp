// What a screen reader says for the board, its blocks and the next piece, in both languages.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/reader_texts.h"

#include <cstddef>

namespace {

struct Text {
    ReaderText id;
    const char* german;
    const char* english;
};

constexpr Text texts[] = {
    {ReaderText::board_name, "Spielfeld", "Board"},
    {ReaderText::empty_cell, "leer", "empty"},
    {ReaderText::mutant, "Mutant", "mutant"},
    {ReaderText::flying, "fliegt", "flying"},
    {ReaderText::next_piece, "Nächster Stein", "Next piece"},
    {ReaderText::towards_right, "nach rechts", "to the right"},
    {ReaderText::towards_left, "nach links", "to the left"},
    {ReaderText::towards_up, "nach oben", "upwards"},
    {ReaderText::towards_down, "nach unten", "downwards"},
};

// Types 1 to 18: six colours of three shapes each (ball, cube, pyramid), in the order the board
// draws them. German adjectives take the noun's gender: die Kugel, der Würfel, die Pyramide.
constexpr const char* german_blocks[18] = {
    "rote Kugel",      "roter Würfel",      "rote Pyramide",      //
    "blaue Kugel",     "blauer Würfel",     "blaue Pyramide",     //
    "grüne Kugel",     "grüner Würfel",     "grüne Pyramide",     //
    "gelbe Kugel",     "gelber Würfel",     "gelbe Pyramide",     //
    "violette Kugel",  "violetter Würfel",  "violette Pyramide",  //
    "türkise Kugel",   "türkiser Würfel",   "türkise Pyramide",
};
constexpr const char* english_blocks[18] = {
    "red ball",    "red cube",    "red pyramid",     //
    "blue ball",   "blue cube",   "blue pyramid",    //
    "green ball",  "green cube",  "green pyramid",   //
    "yellow ball", "yellow cube", "yellow pyramid",  //
    "violet ball", "violet cube", "violet pyramid",  //
    "cyan ball",   "cyan cube",   "cyan pyramid",
};

}  // namespace

std::string reader_text(ReaderText text, int german) {
    for (const Text& t : texts)
        if (t.id == text)
            return german ? t.german : t.english;
    return std::string();
}

std::string block_name(int type, int german) {
    if (type < 1 || type > 18)
        return std::string();
    const auto at = static_cast<std::size_t>(type - 1);
    return german ? german_blocks[at] : english_blocks[at];
}
