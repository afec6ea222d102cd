// The main window's record: the one top-level window and what it owns.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main_window.h"

#include <QWidget>

MainWindow main_window;

QWidget* owner_window() { return main_window.window; }
