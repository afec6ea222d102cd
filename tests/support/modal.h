#pragma once
// Driving modal dialogs from a test: act on the next one once it is up, and find the widget a
// template row became.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include "platform/dialog.h"

// Runs act on the next modal dialog other than `after`, from the event loop. A dialog that never
// comes ends the program rather than leaving the test waiting.
inline void on_modal(std::function<void(QWidget*)> act, QWidget* after = nullptr) {
    auto* timer = new QTimer;
    const QPointer<QWidget> previous = after;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible() && w->isActiveWindow() && w != previous.data()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        } else if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no dialog came";
            std::_Exit(1);
        }
    });
    timer->start(5);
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
