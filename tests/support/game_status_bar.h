#pragma once
// The main window's status bar, found as a test finds it: the status bar among the client
// area's children.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QObject>
#include <QWidget>

#include "platform/drawing/status_bar.h"
#include "window/main_window.h"

// The game's status bar, or nullptr while there is no client area or no bar in it.
inline StatusBar* game_status_bar() {
    if (!main_window.client)
        return nullptr;
    for (QObject* child : main_window.client->children())
        if (auto* bar = dynamic_cast<StatusBar*>(child))
            return bar;
    return nullptr;
}
