#pragma once
// Handing the keyboard to one of the program's windows, where the display lets a program do so.
// SPDX-License-Identifier: GPL-3.0-or-later

class QWidget;

// Activates WINDOW on X, where without a window manager nothing else would. On Wayland the
// compositor alone moves the keyboard (to a window it maps, back to the owner of one that
// closes), and an activation the program asks for itself is shown as a call for attention: there
// it does nothing.
void give_keyboard_to(QWidget* window);
