// Signals, a lost window and an exit from inside Qt all end the game with its files saved.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/session_end.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <QWidget>
#include <QtGlobal>

#include <cstdlib>
#include <mutex>

#include "engine/window_services.h"
#include "platform/dialogs/message_box.h"
#include "platform/session/session_events.h"
#include "records/highscores.h"
#include "records/new_highscore_dialog.h"
#include "records/settings.h"
#include "window/main_window.h"

namespace {

QtMessageHandler qt_messages = nullptr;

// Qt says this just before it ends the process itself over a broken display connection. Saving
// here, rather than only in the exit handler, runs while every static object is still alive.
void watch_qt_messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (qt_messages)
        qt_messages(type, context, message);
    if (message.startsWith(u"The X11 connection broke") || message.startsWith(u"The Wayland connection broke"))
        save_on_abrupt_exit();
}

// A name dialog that is open takes what the player typed, as its OK button would: the result
// is entered once the dialog has returned, after the close.
void close_in_order() {
    if (main_window.window && !main_window.destroyed) {
        confirm_open_name_dialog();
        close_main_window();
    }
}

// Nobody may be there to answer a box after a signal (a logout waits for the game to end): the
// shut-down shows none, saying on standard error what it would have shown, and a box that is
// open (a save's warning, the shut-down's own) is answered as its Escape key would, so that the
// shut-down runs or goes on and the game ends.
void end_on_signal() {
    close_message_boxes();
    close_in_order();
}

}  // namespace

void save_on_abrupt_exit() {
    // Qt's Wayland platform finds the broken connection in its event thread as well, which then
    // ends the process: whoever comes second waits here until the save is done.
    static std::recursive_mutex saving;
    const std::lock_guard lock(saving);
    if (!main_window.created || main_window.destroyed)
        return;
    end_message_boxes();  // there may be no display left to show one on
    main_window.destroyed = true;
    save_window_rect();
    // The process ends from here without returning into an open name dialog: what the player
    // typed there is entered now. Its widgets may be read on their own thread only.
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        enter_open_name_dialog();
    save_highscores();
}

void install_session_end() {
    on_termination_signal([](int) { end_on_signal(); });
    on_native_window_loss(main_window.window, close_in_order);
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    qt_messages = qInstallMessageHandler(watch_qt_messages);
    // Any other exit that bypasses the shut-down.
    std::atexit(save_on_abrupt_exit);
}
