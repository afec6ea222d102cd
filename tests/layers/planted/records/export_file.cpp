// Planted: records reaching into the engine, which reads the settings record: a loop of layers.
#include "engine/engine.h"
#include "records/settings.h"
