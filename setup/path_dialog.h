#pragma once
// The path dialog (103 German, 105 English): the installation directory and the help files.
// SPDX-License-Identifier: GPL-3.0-or-later

// 1 after OK, with setup_state.install_dir and both_help_files set (and the directory created
// when the user asked for it); 0 after Cancel.
int show_path_dialog();
