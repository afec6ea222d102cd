// A records file that reaches into the engine's services.
#include "engine/window_services.h"
#include "records/highscores.h"
