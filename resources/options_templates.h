#pragma once
// The options dialog: 122 German, 123 English.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <span>

#include "platform/dialogs/dialog.h"

const DialogTemplate& options_template(bool german);
std::span<const DialogControl> options_controls(bool german);
