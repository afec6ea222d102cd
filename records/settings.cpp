// The process-wide settings record, read at start-up and saved by the settings store.
#include "records/settings.h"

Settings settings{};
