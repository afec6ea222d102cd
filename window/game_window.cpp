// The main window's Qt edge: its events, the window rectangle it keeps, its frame and focus.
#include "window/game_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>

#include <QCloseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "engine/engine.h"
#include "platform/window_placement.h"
#include "records/settings.h"
#include "records/settings_store.h"
#include "resources/ids.h"
#include "window/board_painter.h"
#include "window/commands.h"
#include "window/layout.h"
#include "window/main_window.h"
#include "window/shut_down.h"
#include "window/status.h"

namespace {
bool frame_changed();
}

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

bool GameWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The window manager frames the window some time after it is shown and tells Qt nothing
    // that reaches a widget; the first paint and the activation that follow the framing do.
    if ((event->type() == QEvent::UpdateRequest || event->type() == QEvent::WindowActivate) &&
        frame_changed())
        QTimer::singleShot(0, this, [] { fit_window_to_frame(); });
    return handled;
}

void GameWindow::moveEvent(QMoveEvent*) { track_window_rect(); }
void GameWindow::resizeEvent(QResizeEvent*) { track_window_rect(); }

void GameWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        // A game left running while minimised would run on unseen; restoring leaves it paused,
        // as after the Pause command. While a box or dialog is open its timer is stopped or the
        // game already paused, and a pause queued behind the box could land on a finished game.
        if (isMinimized() && game_state.running && !game_state.paused && !main_window.destroyed &&
            !QApplication::activeModalWidget())
            run_command(IDM_PAUSE);
        track_window_rect();
    }
    QWidget::changeEvent(event);
}

void GameWindow::timerEvent(QTimerEvent*) {
    // The timer's id is not looked at: only the game timer runs on this window.
    if (!main_window.destroyed)
        run_operation(tick);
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
    // The frame goes to the screen when this event returns; a first start's store writes, with
    // their waits for the disk, come after it.
    if (!painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, [] { write_pending_defaults(); });
    }
}

void BoardView::resizeEvent(QResizeEvent* event) {
    // A new size repaints the whole client area on the background, as after any size change.
    main_window.erase_pending = QRegion(rect());
    client_size_changed(event->size().width(), event->size().height());
}

void client_size_changed(int w, int h) {
    compute_layout(w, h);
    track_window_rect();
    layout_status_bar(w, h);
}

namespace {

bool frame_changed() {
    const QWidget* w = main_window.window;
    return w && !main_window.destroyed && frame_margins(*w) != main_window.frame;
}

bool in_normal_state(const QWidget* w) { return !w->isMinimized() && !w->isMaximized() && !w->isFullScreen(); }

void give_keyboard_back() {
    QWidget* w = main_window.window;
    if (!w || main_window.destroyed || !w->isVisible() || w->isMinimized())
        return;
    if (QApplication::activeWindow() || QApplication::activeModalWidget())
        return;  // another window of ours, or the window manager, has the keyboard
    w->activateWindow();
}

class KeyboardKeeper : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget != main_window.window)
                QTimer::singleShot(0, this, [] { give_keyboard_back(); });
        }
        return false;
    }
};

}  // namespace

bool platform_knows_window_position() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void fit_window_to_frame() {
    QWidget* w = main_window.window;
    if (!w || main_window.destroyed)
        return;
    const QMargins frame = frame_margins(*w);
    if (frame == main_window.frame)
        return;
    // Any frame, even one of a title bar alone (zero width at the sides), changes the client.
    main_window.frame = frame;
    if (!in_normal_state(w))
        return;
    const WindowRect& r = settings.window_rect;  // the outer rectangle to keep
    const QRect outer(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // The client's own rectangle, never a frame position: Qt's frame-inclusive requests
    // (move() on a window) are off by the frame once the window manager has framed it.
    if (platform_knows_window_position())
        w->setGeometry(outer - frame);
    else
        w->resize((outer - frame).size());
}

void watch_for_lost_keyboard() {
    static KeyboardKeeper* keeper = nullptr;
    if (!keeper) {
        keeper = new KeyboardKeeper;
        keeper->setParent(qApp);
        qApp->installEventFilter(keeper);
    }
}

void track_window_rect() {
    QWidget* w = main_window.window;
    if (!w || main_window.destroyed || !in_normal_state(w))
        return;
    fit_window_to_frame();  // first, so that a frame that just appeared is not stored as grown
    const QRect r = w->frameGeometry();
    WindowRect& saved = settings.window_rect;
    if (platform_knows_window_position())
        saved = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    else
        saved = {saved.left, saved.top, saved.left + r.width(), saved.top + r.height()};
}
