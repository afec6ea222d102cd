#pragma once
// What a dialog asks of the window manager's frame: only the window functions it honours.
// SPDX-License-Identifier: GPL-3.0-or-later
class QWidget;

// Asks for a frame that moves the window and closes it only when its flags ask for a close box:
// no resizing, minimising or maximising (a modal dialog left minimised would block its owner
// unseen). Qt can ask for "no close box" only by asking for every function, so the hint is set
// here. X11 only; call it from the show event, when the window exists and is not yet mapped.
void ask_for_dialog_functions(QWidget* window);
