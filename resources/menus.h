#pragma once
// The two menus (German 106, English 107) and the accelerator table (108) of the main window.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

struct MenuItem {
    int command;       // 0 for a separator
    const char* text;  // UTF-8, '&' marks the mnemonic, the shortcut column follows a '\t'
};

struct MenuPopup {
    const char* text;
    bool help;  // stands at the right end of the menu bar
    std::vector<MenuItem> items;
};

// The pop-ups of IDR_MENU_GERMAN or IDR_MENU_ENGLISH; empty for any other id.
const std::vector<MenuPopup>& menu_resource(int id);

struct Accelerator {
    const char* key;  // portable key sequence text: "Ctrl+P", "Shift+F1", "Space", "Left"
    int command;
};

const std::vector<Accelerator>& accelerator_table();
