// Planted: a window file that has no place in the order.
#include "window/main_window.h"
