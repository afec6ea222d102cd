// Planted: a file below the engine's services calling them, and so through them back into itself.
#include "engine/window_services.h"
#include "window/status.h"
