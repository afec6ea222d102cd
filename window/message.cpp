// Message boxes owned by the main window, each with its kind's beep, icon and buttons.
#include <cstdio>

#include "engine/window_services.h"
#include "platform/message_box.h"
#include "window/main_window.h"
#include "window/session_end.h"

bool show_message(const std::string& text, const std::string& caption, MessageKind kind) {
    // Ending without a display to draw on: the text goes where it can still be read.
    if (!boxes_possible()) {
        std::fprintf(stderr, "%s %s\n", caption.c_str(), text.c_str());
        return false;
    }
    const MessageBoxKind box = kind == MessageKind::info      ? MessageBoxKind::info
                               : kind == MessageKind::warning ? MessageBoxKind::warning
                                                              : MessageBoxKind::question;
    return show_message_box(owner_window(), text, caption, box) == MessageBoxResult::yes;
}
