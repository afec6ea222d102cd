// Message boxes owned by the main window, each with its kind's beep, icon and buttons.
#include "engine/window_services.h"
#include "platform/message_box.h"
#include "window/main_window.h"

bool show_message(const std::string& text, const std::string& caption, MessageKind kind) {
    const MessageBoxKind box = kind == MessageKind::info      ? MessageBoxKind::info
                               : kind == MessageKind::warning ? MessageBoxKind::warning
                                                              : MessageBoxKind::question;
    return show_message_box(owner_window(), text, caption, box) == MessageBoxResult::yes;
}
