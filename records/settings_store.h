#pragma once
// The start-up's way into the settings store: the window first, the store's writes after it; and
// what waits to be written when another program kept the store locked.
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the settings as read_settings() does, but only notes what a first start (or a store
// that lacks some values) writes back: the installation marker, the settings key and the
// defaults. write_pending_settings() writes them.
// The packaged copy (game_copy()) takes its own data directory as data_path, neither reads nor
// stores "DataPath" and leaves the installation marker alone: no setup installed it, and the
// setup must not take any folder for its installation. Its first start takes the language, the
// difficulty and the window's place from a setup's copy when there is one.
void read_settings_deferring_defaults();

// Writes what waits: a start's defaults, and the player's changes that another program's lock
// kept out (save_options and save_language take them along too). It waits only briefly for that
// lock; what it could not write stays noted for the next write, the last one being
// save_window_rect at the shut-down.
void write_pending_settings();

// Whether a new difficulty or language is still unwritten; after the shut-down's last write the
// player is told (warn_of_unsaved_settings, a warning like the highscores' write-failed one).
bool settings_changes_unsaved();
void warn_of_unsaved_settings();
