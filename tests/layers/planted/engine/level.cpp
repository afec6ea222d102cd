// A planted wrong-way include: the engine may not know the window.
#include "window/main_window.h"
#include <QString>
