#pragma once
// The About dialog (116), one template for both languages.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <span>

#include "platform/dialogs/dialog.h"

const DialogTemplate& about_template();
std::span<const DialogControl> about_controls();
