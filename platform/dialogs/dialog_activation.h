#pragma once
// A click on a window that an open dialog or message box blocks hands the keyboard to that
// dialog, as on the classic desktop, instead of leaving it with a window that takes no keys.
// SPDX-License-Identifier: GPL-3.0-or-later

// Installs the watch once; later calls do nothing. X11 only: a Wayland compositor decides
// activation itself, and a request there could only ask for attention.
void keep_keyboard_with_modal_windows();
