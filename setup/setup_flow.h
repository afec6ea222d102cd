#pragma once
// The setup program from start to end: the choice of mode and the sequence of its dialogs.
// SPDX-License-Identifier: GPL-3.0-or-later

#include <string>

// Runs the whole setup and returns the exit code: 0, or -1 when a dialog was cancelled or the
// installation stopped.
int run_setup();

// Where the distribution files are read from, ending in "/": the directory of the running
// program file when it holds the game program "d1" (in any case), so that the setup works
// wherever it is started from; else the working directory, where the setup is started in its
// distribution's directory.
std::string distribution_directory(const std::string& program_file);
