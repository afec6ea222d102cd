// Planted: the geometry at the bottom of the window reaching up to the Qt edge and the status bar.
#include "window/layout.h"
#include "window/game_window.h"
#include "window/status.h"
