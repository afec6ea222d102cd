#pragma once
// Clearing what an update killed on the way left in the installation directory.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// Removes the hidden copies of the setup's own files (the program, help, setup program and readme,
// in any case) that a process now gone made in dir; a copy of a live process is left alone, and
// no other name is touched. A kept old file whose target is missing goes back in its place.
void sweep_leftover_copies(const std::string& dir);
