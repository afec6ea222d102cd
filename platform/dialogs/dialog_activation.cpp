// Hands the activation that a blocked window received (a click, the window manager's focus) on to
// the modal window that blocks it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog_activation.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class ModalKeeper : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt tells a window when a modal one blocks it and when that ends.
        if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
            if (auto* window = qobject_cast<QWindow*>(watched)) {
                blocked_.removeAll(nullptr);
                blocked_.removeAll(window);
                if (event->type() == QEvent::WindowBlocked)
                    blocked_.append(window);
            }
        return false;
    }

  public:
    void focus_changed(QWindow* focus) {
        if (!focus || !blocked_.contains(focus))
            return;
        // After the activation has run its course, or it would take the keyboard back.
        QTimer::singleShot(0, this, [this, target = QPointer<QWindow>(focus)] {
            QWindow* modal = QGuiApplication::modalWindow();
            if (!target || QGuiApplication::focusWindow() != target || !blocked_.contains(target) || !modal ||
                modal == target || !modal->isVisible())
                return;
            modal->raise();
            modal->requestActivate();
        });
    }

  private:
    QList<QPointer<QWindow>> blocked_;
};

}  // namespace

void keep_keyboard_with_modal_windows() {
    static ModalKeeper* keeper = nullptr;
    if (keeper || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    keeper = new ModalKeeper;
    keeper->setParent(qApp);
    qApp->installEventFilter(keeper);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, keeper,
                     [](QWindow* focus) { keeper->focus_changed(focus); });
}

namespace {

// How long after a window became active Qt's request to activate it may still be on its way:
// the request waits for the compositor's token, one round trip.
constexpr int activation_round_trip_ms = 60;
// How long a dialog waits for the compositor to give its owner the keyboard back.
constexpr int owner_activation_wait_ms = 1000;

QElapsedTimer& since_focus_changed() {
    static QElapsedTimer timer;
    return timer;
}

// Waits in the event loop until the condition holds or the time is up.
template <typename Condition> void wait_until(int ms, Condition done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace

// Qt 6.4's Wayland platform asks the compositor to activate every window of ours that it sees
// become active, with a token it first asks the compositor for. When a box closes, the compositor
// gives its owner the keyboard, and Qt's request for the owner follows a round trip later; a
// dialog mapped in between has taken the keyboard by then, and the late request marks the owner
// as asking for attention (sway's urgent title bar) while the player types into the dialog.
void let_owner_activation_settle(QWidget* owner_window) {
    if (!qApp || !owner_window || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    static bool watching = false;
    if (!watching) {
        watching = true;
        since_focus_changed().start();
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] { since_focus_changed().restart(); });
    }
    QWindow* window = owner_window->windowHandle();
    if (!window || !owner_window->isVisible() || owner_window->isMinimized())
        return;
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus != window)
        return;  // another window of ours has the keyboard: no hand-back under way
    if (!focus)
        wait_until(owner_activation_wait_ms, [window] { return QGuiApplication::focusWindow() == window; });
    if (QGuiApplication::focusWindow() == window)
        wait_until(activation_round_trip_ms, [] { return since_focus_changed().elapsed() >= activation_round_trip_ms; });
}
