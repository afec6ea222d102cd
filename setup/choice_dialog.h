#pragma once
// The choice dialog (107) shown over an existing installation: update, remove or cancel.
// SPDX-License-Identifier: GPL-3.0-or-later

// setup_mode_update, setup_mode_remove or setup_mode_cancel.
int show_choice_dialog();
