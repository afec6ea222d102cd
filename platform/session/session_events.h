#pragma once
// What a desktop session does to end a program besides closing its window: the termination
// signals (a logout, systemctl --user stop, a closed terminal, Ctrl+C) and, under X, another
// client destroying the program's window. Both reach the program through its event loop, so
// that what it does about them runs as any other event handler does.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>

class QWidget;

// From now on SIGTERM, SIGHUP and SIGINT run on_end (with the signal's number) from the event
// loop, never inside the signal handler; a nested loop (a modal dialog) runs it as well. A
// signal that was ignored when the call came (nohup) stays ignored. Needs the QApplication. A
// later call replaces the action. False when the handlers could not be set.
bool on_termination_signal(std::function<void(int)> on_end);

// Runs on_loss from the event loop when another client destroys the native window of this
// top-level widget (under X; elsewhere no client can). Qt destroying it itself does not count.
// One window is watched; a later call replaces it.
void on_native_window_loss(QWidget* window, std::function<void()> on_loss);
