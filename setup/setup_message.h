#pragma once
// The setup program's message boxes: texts from its own string table, in its language.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/message_box.h"

class QWidget;

// Loads the text and the caption by their German ids (the English ones when the setup speaks
// English), sounds the beep, shows the box and returns the button that closed it.
MessageBoxResult show_setup_message(QWidget* owner, int text_id, int caption_id, MessageSound sound,
                                    MessageButtons buttons, MessageIcon icon);

// The warning every failed step shows: exclamation beep and icon, OK.
void show_setup_warning(QWidget* owner, int text_id, int caption_id);
