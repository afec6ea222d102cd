#pragma once
// The language dialog (102): English or German for the setup and the installed game.
// SPDX-License-Identifier: GPL-3.0-or-later

// 1 after Continue, with setup_state.german set; 0 after Cancel.
int show_language_dialog();
