#pragma once
// Driving modal dialogs from a test: the one way to wait for a dialog or message box (poll from
// the event loop, give up at a deadline with the name of what was awaited), and the widget a
// template row became.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>
#include <gtest/gtest.h>

#include "platform/dialogs/dialog.h"

// Long enough for a sanitized build on a busy two-core machine to open any dialog; short enough
// that a dialog which never comes ends the test well before ctest's own timeout.
inline constexpr std::chrono::seconds modal_deadline{60};

// The modal window the user would be looking at: shown, and the active window. Under Wayland the
// compositor decides what is active, and a headless one may never activate a dialog: shown is
// all a test can wait for there.
inline QWidget* shown_modal_window() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible())
        return nullptr;
    return w->isActiveWindow() || QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? w : nullptr;
}

// A wait not yet over, and what it waits for.
struct ModalWait {
    QPointer<QTimer> timer;
    std::function<std::string()> awaited;
};
// Every wait of the running test, so that a test that ends before its dialog came is told so.
inline std::vector<ModalWait> modal_waits;

// Polls from the event loop until find() gives a window, then runs act on it once. At the
// deadline the test fails saying what it awaited and which window is up instead, and the
// program ends: the code under test sits in a modal loop nobody will close. The returned timer
// is the wait; deleting it cancels the wait.
inline QTimer* await_window(std::function<std::string()> awaited, std::function<QWidget*()> find,
                            std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    modal_waits.push_back({timer, awaited});
    const auto deadline = std::chrono::steady_clock::now() + modal_deadline;
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (QWidget* w = find()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        } else if (std::chrono::steady_clock::now() > deadline) {
            QWidget* up = QApplication::activeModalWidget();
            ADD_FAILURE() << "waited " << modal_deadline.count() << " s for " << awaited()
                          << "; the modal window up is "
                          << (up ? "\"" + up->windowTitle().toStdString() + "\"" : std::string("none"));
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
    timer->start(10);
    return timer;
}

// Runs act on the next modal window of kind Window other than `after`, once it is shown and
// active. `awaited` says what the test waits for ("the name dialog") in its failure.
template <typename Window = QWidget>
void on_modal(const std::string& awaited, std::type_identity_t<std::function<void(Window*)>> act,
              QWidget* after = nullptr) {
    const QPointer<QWidget> previous = after;
    await_window(
        [awaited] { return awaited; },
        [previous]() -> QWidget* {
            QWidget* w = shown_modal_window();
            return w && w != previous.data() && qobject_cast<Window*>(w) ? w : nullptr;
        },
        [act](QWidget* w) { act(qobject_cast<Window*>(w)); });
}

// Closes a dialog or message box the way Escape or its close box would.
inline void dismiss_modal(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

// Runs check on the next modal window, then dismisses it, whatever check did.
inline void check_modal(const std::string& awaited, std::function<void(QWidget*)> check) {
    on_modal(awaited, [check](QWidget* modal) {
        const QPointer<QWidget> open = modal;
        check(modal);
        if (open && open->isVisible())
            dismiss_modal(open);
    });
}

// Cancels the waits still pending and gives what each awaited; the test main calls this as every
// test ends, so that a wait never acts on a later test's dialog.
inline std::vector<std::string> cancel_modal_waits() {
    std::vector<std::string> awaited;
    for (const ModalWait& wait : modal_waits) {
        if (wait.timer && wait.timer->isActive())
            awaited.push_back(wait.awaited());
        delete wait.timer.data();  // a finished one may still wait for its deleteLater
    }
    modal_waits.clear();
    return awaited;
}

// The widget a template row became: found by its place in dialog units.
template <typename Widget>
Widget* control_at(QWidget* dialog, int x, int y, int w, int h) {
    const QRect r = dialog_rect_to_pixels(dialog_base_units(dialog->font()), x, y, w, h);
    for (Widget* c : dialog->findChildren<Widget*>(Qt::FindDirectChildrenOnly))
        if (c->geometry() == r)
            return c;
    return nullptr;
}
