// Hands the activation that a blocked window received (a click, the window manager's focus) on to
// the modal window that blocks it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog_activation.h"

#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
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
