#pragma once
// The Qt edge of the main window: two small widgets whose event handlers call the game's own
// handlers. They hold no game logic.
#include <QWidget>

class GameWindow : public QWidget {
  public:
    GameWindow();

  protected:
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
};

// Copies the window's outer rectangle into the settings while it is in its normal state.
void track_window_rect();
