#pragma once
// The three sounds of the game.
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays the sound with that id (IDW_...), cutting off one still playing; an unknown id is silent.
void play_game_sound(int sound_id);
