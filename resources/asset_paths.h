#pragma once
// Where the game's pictures and sounds live in the resource system.
// SPDX-License-Identifier: GPL-3.0-or-later

inline constexpr const char* asset_main_icon = ":/icons/main32.png";
inline constexpr const char* asset_small_icon = ":/icons/main16.png";
inline constexpr const char* asset_about_icon = ":/icons/about32.png";
inline constexpr const char* asset_logo = ":/icons/logo.png";
inline constexpr const char* asset_sound_new_piece = ":/sounds/new_piece.wav";
inline constexpr const char* asset_sound_blocked = ":/sounds/blocked.wav";
inline constexpr const char* asset_sound_mutant_gone = ":/sounds/mutant_gone.wav";
