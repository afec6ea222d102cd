#pragma once
// The persisted options of the game: one process-wide record, filled once at start-up.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

struct WindowRect {
    int left, top, right, bottom;
};

struct Settings {
    // Holds highscores, export and help files: "DataPath" (else the start directory) less one
    // trailing '/', so "" for the root (which the store keeps as "/") and still ending in '/'
    // for "/games//". Names go into it through file_join.
    std::string data_path;
    WindowRect window_rect;  // outer rectangle in the last normal (not min/maximised) state
    int german;              // nonzero: German user interface
    int speed;               // 1..3
    int types;               // 3..18
    int dimensions;          // 13..41
    int mutants;             // 1..5
    int handicap;            // 2..10
};

extern Settings settings;

void read_settings();
void save_options();
void save_language();
void save_window_rect();
