#pragma once
// What the highscore and options dialogs and the records' message boxes need from the main
// window: their owner, and the help.
// The main window fills this in when it is created.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>
#include <string>

class QWidget;

struct DialogContext {
    QWidget* owner = nullptr;
    std::function<void()> show_help_contents;
    std::function<void(const std::string& keyword)> show_help_topic;
    // Lays the board out again for the current client size (after the board size changed).
    std::function<void()> relayout;
    // The highscore table changed: what the window shows of it (the title's next highscore)
    // is shown anew.
    std::function<void()> table_changed;
};

extern DialogContext dialog_context;
