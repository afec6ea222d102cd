#pragma once
// A click on a window that an open dialog or message box blocks hands the keyboard to that
// dialog, as on the classic desktop, instead of leaving it with a window that takes no keys.
// SPDX-License-Identifier: GPL-3.0-or-later

// Installs the watch once; later calls do nothing. X11 only: a Wayland compositor decides
// activation itself, and a request there could only ask for attention.
void keep_keyboard_with_modal_windows();

class QWidget;

// Wayland: before a dialog opens over the owner's window, lets the compositor finish handing the
// keyboard back to that window (a box over it has just closed), so that Qt's own request to
// activate the window goes out before the dialog takes the keyboard. Elsewhere it returns at once.
void let_owner_activation_settle(QWidget* owner_window);
