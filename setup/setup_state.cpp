// The setup program's one process-wide record.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_state.h"

SetupState setup_state;
