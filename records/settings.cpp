// The process-wide settings record, read at start-up and saved by the settings store.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/settings.h"

Settings settings{};
