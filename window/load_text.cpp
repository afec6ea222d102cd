// The texts the engine asks for, in the language the player chose.
#include "engine/window_services.h"
#include "records/game_text.h"

std::string load_text(int german_id) { return game_text(german_id); }
