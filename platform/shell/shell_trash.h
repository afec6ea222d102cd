#pragma once
// Moving a file to the user's freedesktop trash, where the file manager can restore it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string_view>

// Moves the file (or symbolic link, or directory) to the trash; false when it is absent or cannot
// be moved. Never leaves the file anywhere but its old place or the trash.
bool shell_move_to_trash(std::string_view path);
