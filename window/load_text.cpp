// The language rule for every text the game shows: the German id n in German, n + 1 in English.
#include "engine/window_services.h"
#include "records/settings.h"
#include "resources/string_table.h"

std::string load_text(int german_id) { return text_for_language(german_id, settings.german); }
