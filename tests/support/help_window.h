#pragma once
// The process's help window, found as a test or a screenshot finds it: the top-level window
// with the help's browser and its Contents button.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTextBrowser>
#include <QWidget>

// The help window, or nullptr before the first help was opened (or after it was deleted).
inline QWidget* help_window() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->findChild<QTextBrowser*>(QString(), Qt::FindDirectChildrenOnly) &&
            window->findChild<QPushButton*>("contents", Qt::FindDirectChildrenOnly))
            return window;
    return nullptr;
}
