#pragma once
// What the setup program knows while it runs: one record for the whole process.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

struct SetupState {
    bool german = false;  // language of every text shown, and of what is installed
    int mode = 1;         // 1 install, 2 update, 3 remove, -1 cancel
    std::string source_dir;   // the distribution's directory, ending in "/" (see run_setup)
    std::string install_dir;  // typed in the path dialog, or the installed "DataPath"
    std::string program_file; // the running setup program by its real path (empty: unknown)
    bool both_help_files = false;
    bool install_started = false;  // the progress dialog, once on screen, has begun the work
    std::string launcher_icon;     // the icon the launchers name, once chosen (empty: not yet)
};

extern SetupState setup_state;

constexpr int setup_mode_install = 1;
constexpr int setup_mode_update = 2;
constexpr int setup_mode_remove = 3;
constexpr int setup_mode_cancel = -1;
