#pragma once
// Removing an installation: the game's registry keys, its files and its launchers.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>
#include <string>

struct RemovalView {
    std::function<bool()> confirm;                           // the removal question; true for Yes
    std::function<void(int text_id, int caption_id)> warn;   // a warning without owner
    std::function<void(const std::string& text, const std::string& caption)> farewell;  // the closing note
};

// The entry of dir that a removal deletes for name (one of removed_files): the name as it was
// written when that exists, else the one entry that equals it ignoring case; empty when there is
// none, or several and none as written (which one would be the user's cannot be told).
std::string removed_entry(const std::string& dir, int index);

void remove_installation(const RemovalView& view);
