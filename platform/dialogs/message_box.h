#pragma once
// Message boxes and message beeps.
//
// A box is modal, owned by the given window (by the dialog it has open, if any; or by none),
// shows its text as plain text, and returns the button that closed it. When it is gone its owner
// is made the active window again, so that keys reach it even where no window manager does that.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string_view>

class QWidget;

// The three kinds of the common boxes: each sounds its beep first.
enum class MessageBoxKind {
    info,      // information icon, OK
    warning,   // warning icon, OK
    question,  // question icon, Yes and No
};

enum class MessageIcon { none, information, warning, question };
enum class MessageButtons { ok, yes_no };
enum class MessageSound { none, default_beep, information, warning, question };
// The classic button ids, so callers that pass them on keep their meaning.
enum class MessageBoxResult { ok = 1, yes = 6, no = 7 };

// Texts are UTF-8. Escape and the close box answer No in a Yes/No box and OK in an OK box.
MessageBoxResult show_message_box(QWidget* owner, std::string_view text, std::string_view caption,
                                  MessageBoxKind kind);
// Any icon with any buttons, without a beep; sound one first with message_beep when wanted.
MessageBoxResult show_message_box(QWidget* owner, std::string_view text, std::string_view caption,
                                  MessageButtons buttons, MessageIcon icon);

// The system's beeps all sound alike here; none is silence.
void message_beep(MessageSound sound);

// For a program ending without its shut-down, when there may be no display left: from then on no
// box is shown and none beeps; each box's caption and text go to standard error instead, and it
// answers as its Escape key would (OK, or No).
void end_message_boxes();
// The same for a program that ends while nobody may be there to answer (a logout): boxes end as
// above, and every box that is open now closes as its Escape key would, so that the code that
// opened it goes on. Only on the thread of the boxes, with the display still there.
void close_message_boxes();
