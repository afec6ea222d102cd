#pragma once
// The status bar as an assistive technology reads it: a status bar whose parts are labels with
// the texts they show, or, for an owner-drawn part, the name and description its owner gives.
// SPDX-License-Identifier: GPL-3.0-or-later

class StatusBar;

// Makes every status bar read so; the bar's constructor calls it.
void install_status_bar_accessible();

// Tells a reader, a moment later, that a part changed. Changes in quick succession (a fast
// game) reach it as one, a few times a second at most; with no reader running it costs a test.
void announce_status_part(StatusBar& bar, int part);

// How often at most a part's change is announced, in milliseconds.
inline constexpr int status_announce_interval_ms = 300;
