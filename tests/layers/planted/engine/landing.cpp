// Planted: the engine may read the plain settings record, and nothing else of records.
#include "records/settings.h"
#include "records/highscores.h"
