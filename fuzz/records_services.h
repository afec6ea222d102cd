#pragma once
// The two window services that the records layer calls, for fuzz targets that link it without
// the window layer: texts from the string table, and messages that nobody sees. Include from
// one file per target.
#include <string>

#include "engine/window_services.h"
#include "records/settings.h"
#include "resources/string_table.h"

std::string load_text(int german_id) { return text_for_language(german_id, settings.german); }
bool show_message(const std::string&, const std::string&, MessageKind) { return false; }
