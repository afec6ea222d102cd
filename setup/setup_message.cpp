// The setup's message boxes, with texts from its own string table.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_message.h"

#include "setup/setup_strings.h"

MessageBoxResult show_setup_message(QWidget* owner, int text_id, int caption_id, MessageSound sound,
                                    MessageButtons buttons, MessageIcon icon) {
    const std::string text = load_setup_text(text_id);
    const std::string caption = load_setup_text(caption_id);
    // The beep comes before the box, since show_message_box returns only once the box is closed.
    message_beep(sound);
    return show_message_box(owner, text, caption, buttons, icon);
}

// The box offers nothing but OK, so its result carries no decision and is dropped.
void show_setup_warning(QWidget* owner, int text_id, int caption_id) {
    show_setup_message(owner, text_id, caption_id, MessageSound::warning, MessageButtons::ok, MessageIcon::warning);
}
