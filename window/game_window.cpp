// The main window's Qt edge: its events, the window rectangle it keeps, its frame and focus.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/game_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <QCloseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <array>
#include <cstddef>

#include "engine/engine.h"
#include "platform/windows/window_focus.h"
#include "platform/windows/window_placement.h"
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
void forget_managers_rect();
void start_rect_history();
}

GameWindow::GameWindow() {
    setObjectName("KREISLA");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    start_rect_history();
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
        // The rectangle that came with a maximised or full-screen state is the window manager's.
        if (isMaximized() || isFullScreen())
            forget_managers_rect();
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
        QTimer::singleShot(0, this, [] { write_pending_settings(); });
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

// A window manager that maximises a window (or makes it full-screen) gives it the new size and
// place first and says only afterwards that it is maximised: Qt reports them as changes of the
// normal state, the size and the place one after the other. When the state follows, the change
// that brought the window to its present rectangle, with the step just before it that went part
// of the way, was the manager's; the rectangle before them is the player's.
constexpr qint64 manager_state_ms = 1000;  // from the manager's rectangle to its state
constexpr qint64 manager_steps_ms = 100;   // between its two steps

struct RectChange {
    WindowRect before;   // the saved rectangle before the change
    WindowRect after;
    qint64 at = 0;       // ms on the clock below
};
QElapsedTimer rect_clock;
std::array<RectChange, 2> recent{};  // the latest change last
int recent_count = 0;

bool same_rect(const WindowRect& a, const WindowRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool same_place(const WindowRect& a, const WindowRect& b) {
    // Where the platform hides positions, every position counts as the same.
    return !platform_knows_window_position() || (a.left == b.left && a.top == b.top);
}

bool same_size(const WindowRect& a, const WindowRect& b) {
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

// The saved rectangle becomes `next`.
void note_rect_change(const WindowRect& next) {
    if (same_rect(next, settings.window_rect))
        return;
    if (!rect_clock.isValid())
        rect_clock.start();
    if (recent_count == static_cast<int>(recent.size())) {
        recent[0] = recent[1];
        --recent_count;
    }
    recent[static_cast<std::size_t>(recent_count++)] = {settings.window_rect, next, rect_clock.elapsed()};
    settings.window_rect = next;
}

void start_rect_history() { recent_count = 0; }

void forget_managers_rect() {
    const QWidget* w = main_window.window;
    if (!w || !rect_clock.isValid())
        return;
    const QRect r = w->frameGeometry();
    const WindowRect now{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    // Qt itself changes the state first and the size afterwards: a window that does not yet
    // span its screen one way or the other has not been given the manager's rectangle.
    if (const QScreen* screen = w->screen();
        !screen || (r.width() < screen->availableGeometry().width() && r.height() < screen->availableGeometry().height()))
        return;
    // The latest change must have brought the window where it is; the one before it only counts
    // when it went part of the way (the place or the size) at the same moment.
    qint64 later = rect_clock.elapsed();
    qint64 limit = manager_state_ms;
    for (bool latest = true; recent_count > 0; latest = false) {
        const RectChange& c = recent[static_cast<std::size_t>(recent_count - 1)];
        const bool there = same_place(c.after, now) && same_size(c.after, now);
        const bool part_way = (same_place(c.after, now) && same_size(c.after, c.before)) ||
                              (same_size(c.after, now) && same_place(c.after, c.before));
        if (!(latest ? there : part_way && !there) || later - c.at > limit || !same_rect(c.after, settings.window_rect))
            break;
        settings.window_rect = c.before;
        later = c.at;
        limit = manager_steps_ms;
        --recent_count;
    }
    recent_count = 0;
}

void give_keyboard_back() {
    QWidget* w = main_window.window;
    if (!w || main_window.destroyed || !w->isVisible() || w->isMinimized())
        return;
    if (QApplication::activeWindow() || QApplication::activeModalWidget())
        return;  // another window of ours, or the window manager, has the keyboard
    give_keyboard_to(w);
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
    const QMargins fitted = main_window.frame;
    main_window.frame = frame;
    if (!in_normal_state(w))
        return;
    const WindowRect& r = settings.window_rect;  // the outer rectangle to keep
    const QRect outer(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // Only a client that still has the size it was given for the old frame has just been framed.
    // One the manager has sized itself (maximising, restoring: the frame changes with the state,
    // and Qt learns of the state later) keeps the manager's size.
    if (w->size() != (outer - fitted).size())
        return;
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
    const WindowRect& saved = settings.window_rect;
    if (platform_knows_window_position())
        note_rect_change({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    else
        note_rect_change({saved.left, saved.top, saved.left + r.width(), saved.top + r.height()});
}
