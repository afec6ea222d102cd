#pragma once
// The record of the game's one top-level window and what it owns.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMargins>
#include <QRegion>

class QWidget;
class QPixmap;

struct MainWindow {
    QWidget* window = nullptr;   // top-level (a GameWindow): menu bar above the client area
    QWidget* client = nullptr;   // client area (a BoardView): the board, the status bar at its bottom
    QPixmap* preview = nullptr;  // 96 x 18 next-piece preview
    int timer_id = 0;            // 0 while no timer runs
    bool created = false;        // creation ran to its end
    bool destroyed = false;      // shut-down has run
    QMargins frame;              // the frame the window's size was last fitted for
    QRegion erase_pending;       // client pixels to fill with the background before the next paint
};

extern MainWindow main_window;

// The smallest client area the player can shrink the window to.
inline constexpr int min_client_width = 300;
inline constexpr int min_client_height = 300;

// The main window as the owner of message boxes and dialogs.
QWidget* owner_window();
