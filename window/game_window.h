#pragma once
// The Qt edge of the main window: two small widgets whose event handlers call the game's own
// handlers. They hold no game logic.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QWidget>

class GameWindow : public QWidget {
  public:
    GameWindow();

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
};

// The client area below the menu bar: the board, and the status bar along its bottom.
class BoardView : public QWidget {
  public:
    explicit BoardView(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool painted_ = false;
};

// Size notification of the client area: the board's layout, the window-rectangle tracking and
// the status bar's layout, in that order.
void client_size_changed(int w, int h);

// Copies the window's outer rectangle into the settings while it is in its normal state, and
// takes back the rectangle a window manager gave just before it maximised the window (it says
// so only afterwards). Where the platform hides the window's position (Wayland), the stored
// position is kept and only the size follows the window.
void track_window_rect();

// False where a window can neither place itself nor learn its place (Wayland).
bool platform_knows_window_position();

// When the frame around the window changes (the window manager framed it after the first show,
// some time later), resizes the client so that the outer rectangle stays the one saved; a client
// the manager has resized along with its frame (maximising, restoring) is left as it is.
void fit_window_to_frame();

// Gives the keyboard back to the game window when one of the program's other windows (a dialog,
// the help) goes away and leaves no window active, as happens without a window manager.
void watch_for_lost_keyboard();
