#pragma once
// The setup program from start to end: the choice of mode and the sequence of its dialogs.

// Runs the whole setup in the working directory and returns the exit code: 0, or -1 when a
// dialog was cancelled or the installation stopped.
int run_setup();
