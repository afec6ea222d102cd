#pragma once
// Standard input, output and error that the program was started without.
// SPDX-License-Identifier: GPL-3.0-or-later

// Opens the null device on each of descriptors 0, 1 and 2 that is closed, so that the next files
// the program opens (the display connection, a save's temporary) never land on them: a stray
// write to standard output or error would otherwise go into that file. Call it first in main,
// before anything opens a file. False when a closed one could not be filled.
bool fill_closed_standard_streams();
