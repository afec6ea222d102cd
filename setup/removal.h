#pragma once
// Removing an installation: the game's registry keys, its files and its launchers.
#include <functional>
#include <string>

struct RemovalView {
    std::function<bool()> confirm;                           // the removal question; true for Yes
    std::function<void(int text_id, int caption_id)> warn;   // a warning without owner
    std::function<void(const std::string& text, const std::string& caption)> farewell;  // the closing note
};

// Files and launchers it deletes, in this order, whatever language was installed.
extern const char* const removed_files[9];
extern const char* const removed_links[2];

void remove_installation(const RemovalView& view);
