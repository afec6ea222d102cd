#pragma once
// The options dialog of the Difficulty command: the five difficulty values of settings on
// trackbars. OK stores them (save_options) and has the main window lay the board out again.
// True for OK, false for Cancel, Escape or the close box (nothing changes then).
// SPDX-License-Identifier: GPL-3.0-or-later
bool run_options_dialog();
