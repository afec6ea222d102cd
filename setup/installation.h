#pragma once
// The work of an installation or an update: registry keys and default settings, then the copies
// from the distribution directory, with the progress bar advanced after every step.
//
// It runs on the process's SetupState (mode, german, both_help_files, source_dir, install_dir)
// and shows what it does through a view, so that the progress dialog is only its face.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>

struct InstallationView {
    std::function<void(int maximum)> set_range;    // 0..maximum
    std::function<void(int position)> set_position;  // shown before it returns
    std::function<void(int text_id, int caption_id)> warn;  // a warning owned by the progress dialog
};

// The progress bar's range for an installation (by the help files chosen) or an update.
int installation_range();

// True when every step succeeded; false when it stopped after a warning.
bool run_installation(const InstallationView& view);
