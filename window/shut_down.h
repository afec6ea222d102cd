#pragma once
// The main window's shut-down.

// Timer, preview, board, window rectangle, highscores, menu; runs once.
void destroy_main_window();
