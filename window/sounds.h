#pragma once
// The three sounds of the game.

// Plays the sound with that id (IDW_...), cutting off one still playing; an unknown id is silent.
void play_game_sound(int sound_id);
