// What each command does, the menu and the keys it comes from, and the guard that keeps
// commands out of the engine's nested loops.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/commands.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QProxyStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/window_services.h"
#include "records/highscore_dialogs.h"
#include "records/settings.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "window/difficulty.h"
#include "window/help_and_about.h"
#include "window/main_window.h"
#include "window/status.h"
#include "window/translation.h"

namespace {

// Items after a separator action stand at the right end of the bar when the style says menu-bar
// separators count; the bar stays one bar, so Left and Right walk all its pop-ups in one ring.
class MenuBarStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == QStyle::SH_DrawMenuBarSeparator)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QMenuBar* make_menu_bar(int menu_id) {
    auto* bar = new QMenuBar;
    bar->setObjectName("menu");
    auto* style = new MenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    bool right_end = false;
    for (const MenuPopup& popup : menu_resource(menu_id)) {
        if (popup.help && !right_end) {
            bar->addSeparator();
            right_end = true;
        }
        QMenu* menu = bar->addMenu(QString::fromUtf8(popup.text));
        for (const MenuItem& item : popup.items) {
            if (item.command == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setData(item.command);
            const int command = item.command;
            // Queued, so that the menu has closed before a dialog opens.
            QObject::connect(action, &QAction::triggered, bar, [command] { run_command(command); },
                             Qt::QueuedConnection);
        }
    }
    return bar;
}

// Carries out menu and key commands one at a time, though a dialog's nested event loop can deliver
// new ones in the middle of another. run_command drops a command, queues it, or passes it to
// dispatch_command inside run_operation. operation_depth counts the operations now nested; when
// the outermost one returns, the waiting commands run in order of arrival.
int operation_depth = 0;
std::vector<int> waiting_commands;

bool modal_open() { return QApplication::activeModalWidget() != nullptr; }

void run_waiting_commands() {
    while (!waiting_commands.empty() && operation_depth == 0 && !modal_open()) {
        const int id = waiting_commands.front();
        // Removed before it runs: run_command goes through run_operation, which at depth 0 calls
        // this function again, and that inner call would otherwise find the same id at the front.
        waiting_commands.erase(waiting_commands.begin());
        run_command(id);
    }
}

}  // namespace

void run_operation(const std::function<void()>& operation) {
    ++operation_depth;
    operation();
    --operation_depth;
    if (operation_depth == 0)
        run_waiting_commands();
}

void run_command(int id) {
    if (main_window.destroyed) {
        // Emptying the queue also ends the loop in run_waiting_commands when one of its commands
        // has closed the window.
        waiting_commands.clear();
        return;
    }
    // An id already waiting is not added again: Pause pressed twice during one operation toggles
    // once afterwards, not twice.
    if (operation_depth > 0) {
        // Posted just before the engine opened a box: it runs once that operation is over.
        if (std::find(waiting_commands.begin(), waiting_commands.end(), id) == waiting_commands.end())
            waiting_commands.push_back(id);
        return;
    }
    if (modal_open())
        return;
    run_operation([id] { dispatch_command(id); });
}

void run_paused(const std::function<void()>& dialog) {
    const bool was_paused = game_state.paused;
    if (!was_paused)
        dispatch_command(IDM_PAUSE);
    dialog();
    // A dialog that ended the program (its shut-down ran meanwhile) leaves no game to resume.
    if (!was_paused && !main_window.destroyed)
        dispatch_command(IDM_PAUSE);
}

void switch_language() {
    settings.german = settings.german ? 0 : 1;
    save_language();
    apply_qt_language();
    show_score();
    show_title();
    install_menu();
    redraw_next_piece();  // its description is in the language too
}

bool dispatch_command(int id) {
    switch (id) {
    case IDM_EXIT:
        stop_timer();
        close_main_window();
        return true;
    case IDM_HELP:
    case IDM_HELP_BUTTON:
        show_help_contents();
        return true;
    case IDM_ABOUT:
        run_paused(show_about_dialog);
        return true;
    case IDM_OPTIONS:
        run_paused(run_difficulty_command);
        return true;
    case IDM_NEW_GAME:
        begin_level();
        return true;
    case IDM_PAUSE:
    case IDM_PAUSE_KEY:
        toggle_pause();
        return true;
    case IDM_END_GAME:
        end_game();
        return true;
    case IDM_HIGHSCORES:
        run_paused(show_highscore_table);
        return true;
    case IDM_RIGHT: press_right(); return true;
    case IDM_LEFT: press_left(); return true;
    case IDM_UP: press_up(); return true;
    case IDM_DOWN: press_down(); return true;
    case IDM_DROP: drop_piece(); return true;
    case IDM_LANGUAGE:
        switch_language();
        return true;
    default:
        return false;
    }
}

void install_menu() {
    QWidget* w = main_window.window;
    if (!w)
        return;
    auto* layout = static_cast<QVBoxLayout*>(w->layout());
    QWidget* old = layout->menuBar();
    layout->setMenuBar(make_menu_bar(settings.german ? IDR_MENU_GERMAN : IDR_MENU_ENGLISH));
    delete old;
}

void install_accelerators() {
    QWidget* w = main_window.window;
    for (const Accelerator& a : accelerator_table()) {
        auto* action = new QAction(w);
        // The table's names are the portable ones: read as such, they need no look-up in the
        // translations that reading a native name costs for every key name Qt knows.
        action->setShortcut(QKeySequence(QString::fromLatin1(a.key), QKeySequence::PortableText));
        // Window-scoped: silent while a modal dialog or message box is open.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setAutoRepeat(true);
        const int command = a.command;
        QObject::connect(action, &QAction::triggered, w, [command] { run_command(command); });
        w->addAction(action);
    }
}
