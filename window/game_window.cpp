#include "window/game_window.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "engine/engine.h"
#include "records/settings.h"
#include "window/board_painter.h"
#include "window/layout.h"
#include "window/main_window.h"

GameWindow::GameWindow() {
    setObjectName("KREISLA");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void GameWindow::closeEvent(QCloseEvent* event) {
    destroy_main_window();
    event->accept();
}

void GameWindow::moveEvent(QMoveEvent*) { track_window_rect(); }
void GameWindow::resizeEvent(QResizeEvent*) { track_window_rect(); }

void GameWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange)
        track_window_rect();
    QWidget::changeEvent(event);
}

void GameWindow::timerEvent(QTimerEvent*) {
    // The timer's id is not looked at: only the game timer runs on this window.
    if (!main_window.destroyed)
        tick();
}

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
    setObjectName("client");
    // The board is painted cell by cell over what is already there; only erased regions get the
    // background first, as the game asks for them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void BoardView::paintEvent(QPaintEvent* event) {
    if (main_window.destroyed)
        return;
    paint_board(this, event->region());
}

void BoardView::resizeEvent(QResizeEvent* event) {
    // A new size repaints the whole client area on the background, as after any size change.
    main_window.erase_pending = QRegion(rect());
    compute_layout(event->size().width(), event->size().height());
}

void track_window_rect() {
    QWidget* w = main_window.window;
    if (!w || main_window.destroyed || w->isMinimized() || w->isMaximized() || w->isFullScreen())
        return;
    const QRect r = w->frameGeometry();
    settings.window_rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
