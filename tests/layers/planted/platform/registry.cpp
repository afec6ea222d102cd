// A planted wrong-way include: the platform layer knows nothing of the game.
#include "records/settings.h"
