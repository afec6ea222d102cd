// The three sounds of the game, played from the program's resources.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sounds.h"

#include "platform/sound/sound.h"
#include "resources/asset_paths.h"
#include "resources/ids.h"

void play_game_sound(int sound_id) {
    switch (sound_id) {
    case IDW_NEW_PIECE: play_wave(asset_sound_new_piece); break;
    case IDW_BLOCKED: play_wave(asset_sound_blocked); break;
    case IDW_MUTANT_GONE: play_wave(asset_sound_mutant_gone); break;
    default: break;  // no such sound: silence, as for a missing one
    }
}
