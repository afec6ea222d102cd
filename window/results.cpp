// The end of a game: its result goes to the highscore table, once.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/results.h"

#include <cstdint>
#include <optional>

#include "engine/engine.h"
#include "records/highscore_dialogs.h"
#include "window/main_window.h"

namespace {

// The finished game whose result was offered last. End Game with no game running offers the
// last result again, and one game would fill the table with its copies. Nothing but a new game
// changes these: every game draws from the random generator as it begins.
struct OfferedGame {
    std::uint32_t random_state;
    int score;
    int level;
    bool operator==(const OfferedGame&) const = default;
};

std::optional<OfferedGame> offered;

}  // namespace

void offer_game_result(int score, int level) {
    // A box that the shut-down ended (a logout while the game-over box was open) leads to no
    // name dialog: nobody is there to answer it.
    if (main_window.destroyed)
        return;
    const OfferedGame game{game_state.random_state, score, level};
    if (offered == game)
        return;
    offered = game;
    offer_highscore(score, level);
}
