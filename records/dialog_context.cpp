// The dialogs' owner and help, filled in by the main window.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/dialog_context.h"

DialogContext dialog_context;
