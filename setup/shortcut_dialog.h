#pragma once
// The shortcut dialog (109 German, 110 English): launchers on the desktop, in the start menu and
// in the startup folder, as the user ticks them.
// SPDX-License-Identifier: GPL-3.0-or-later

// Always 1, once OK made the chosen launchers.
int show_shortcut_dialog();
