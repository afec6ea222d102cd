#pragma once
// Recording stand-ins for the window services that records/ calls. The real ones live in the
// window layer, which these tests do not link. Include from one file per test program.
#include <string>
#include <vector>

#include "engine/window_services.h"
#include "records/settings.h"
#include "resources/string_table.h"

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageKind kind;
};

inline std::vector<ShownMessage> shown_messages;

std::string load_text(int german_id) { return text_for_language(german_id, settings.german); }

bool show_message(const std::string& text, const std::string& caption, MessageKind kind) {
    shown_messages.push_back(ShownMessage{text, caption, kind});
    return false;
}
