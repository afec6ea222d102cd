#pragma once
// Menu items as a reader names them: the item's text without its mnemonic and without the
// shortcut column ("&New Game\tF2" reads "New Game"), the shortcut given as its key binding.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QString>

// Makes every item of the program's menus and menu bars read so.
void install_accessible_menus();

// The parts of a menu text: what a reader names the item, and its key binding.
QString menu_item_name(const QString& text);
QString menu_item_key_binding(const QString& text);
