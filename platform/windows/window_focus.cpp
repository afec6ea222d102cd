// Handing the keyboard to one of the program's windows, where the display lets a program do so.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/window_focus.h"

#include <QGuiApplication>
#include <QWidget>

void give_keyboard_to(QWidget* window) {
    if (!window || QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    window->activateWindow();
}
