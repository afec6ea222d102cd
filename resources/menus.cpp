// The German and English menus and the accelerator table.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/menus.h"

#include "resources/ids.h"

namespace {

// Static menu and shortcut tables, with the menus looked up by resource id. The key names after a
// tab are only text; the keys themselves stand in the accelerator table, so a changed shortcut
// must be edited in both. The literal for "Über" is split after its escape because the letters
// "be" are hex digits and would be read as part of it.
const std::vector<MenuPopup> german_menu = {
    {"&Spiel",
     false,
     {{IDM_NEW_GAME, "&Neues Spiel\tF2"},
      {IDM_PAUSE, "&Pause\tF3 oder Strg + P"},
      {IDM_END_GAME, "Spiel &beenden\tF4"},
      {0, nullptr},
      {IDM_HIGHSCORES, "&Highscore-Tabelle\tF5"},
      {0, nullptr},
      {IDM_EXIT, "Kreisla be&enden\tAlt + F4"}}},
    {"&Einstellungen", false, {{IDM_OPTIONS, "&Schwierigkeitsgrad\tF6"}, {IDM_LANGUAGE, "S&prache\tF7"}}},
    {"&?", true, {{IDM_HELP, "&Hilfe\tF1"}, {0, nullptr}, {IDM_ABOUT, "\xC3\x9C" "ber &Kreisla '97\tShift + F1"}}},
};

// Same pop-ups, commands and separators in the same order as the German menu; only the texts
// differ.
const std::vector<MenuPopup> english_menu = {
    {"&Game",
     false,
     {{IDM_NEW_GAME, "&New Game\tF2"},
      {IDM_PAUSE, "&Pause\tF3 or Ctrl + P"},
      {IDM_END_GAME, "&End Game\tF4"},
      {0, nullptr},
      {IDM_HIGHSCORES, "&View Highscores\tF5"},
      {0, nullptr},
      {IDM_EXIT, "E&xit Whirlytiles '97"}}},
    {"&Options", false, {{IDM_OPTIONS, "&Difficulty\tF6"}, {IDM_LANGUAGE, "&Language\tF7"}}},
    {"&?", true, {{IDM_HELP, "&Help\tF1"}, {0, nullptr}, {IDM_ABOUT, "&About Whirlytiles '97\tShift + F1"}}},
};

// menu_resource() returns a reference, so an unknown id needs an empty object that outlives the
// call.
const std::vector<MenuPopup> no_menu;

// Ctrl+P sends IDM_PAUSE_KEY but F3 sends IDM_PAUSE, so pausing arrives as two commands.
const std::vector<Accelerator> accelerators = {
    {"Ctrl+P", IDM_PAUSE_KEY}, {"Down", IDM_DOWN},         {"F1", IDM_HELP},      {"Shift+F1", IDM_ABOUT},
    {"F2", IDM_NEW_GAME},      {"F3", IDM_PAUSE},          {"F4", IDM_END_GAME},  {"Alt+F4", IDM_EXIT},
    {"F5", IDM_HIGHSCORES},    {"F6", IDM_OPTIONS},        {"F7", IDM_LANGUAGE},  {"Left", IDM_LEFT},
    {"Right", IDM_RIGHT},      {"Space", IDM_DROP},        {"Up", IDM_UP},
};

}  // namespace

const std::vector<MenuPopup>& menu_resource(int id) {
    if (id == IDR_MENU_GERMAN)
        return german_menu;
    if (id == IDR_MENU_ENGLISH)
        return english_menu;
    return no_menu;
}

const std::vector<Accelerator>& accelerator_table() { return accelerators; }
