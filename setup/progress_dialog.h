#pragma once
// The progress dialog (104 German, 106 English): runs the installation or the update as soon as
// it is on screen, advancing its bar after every step. It has no buttons and cannot be closed.
// SPDX-License-Identifier: GPL-3.0-or-later

// 1 when every step succeeded, 0 when the installation stopped (its warning was shown).
int show_progress_dialog();
