// The language dialog: English or German for the setup and the game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/language_dialog.h"

#include "platform/dialogs/dialog.h"
#include "setup/setup_ids.h"
#include "setup/setup_state.h"

namespace {

using enum ControlKind;

// Asks for the language and keeps the answer in setup_state.german, which the later dialogs and
// the installation read. The dialog runs without a parent, and language_procedure answers its
// messages until a button ends it with 1 or 0. That number becomes the result of
// show_language_dialog.
const DialogTemplate language_template{.caption = "Setup Whirlytiles '97 / Kreisla '97", .width = 307, .height = 119, .role = "language"};

// The labels and both texts come in two languages because none is chosen yet when they are shown.
const DialogControl language_controls[] = {
    {radio_button, IDC_ENGLISH, "English", 10, 39, 140, 15, style_group},
    {radio_button, IDC_GERMAN, "Deutsch", 160, 39, 140, 15},
    {push_button, IDC_OK, "Continue / Weiter", 10, 96, 140, 14, style_default},
    {push_button, IDC_CANCEL, "Cancel / Abbruch", 160, 96, 140, 14},
    {text, -1,
     "Choose the language used for messages and menus during setup and also later in the installed version of "
     "Whirlytiles '97. Note that in the main program of Whirlytiles '97, you can toggle between English and German "
     "at any time.",
     10, 6, 290, 27, style_sunken},
    {text, -1,
     "Wählen Sie die Sprache für Meldungen und Menüs während des Setups und auch später für das eigentliche Programm "
     "Kreisla '97. Im Programm wird jedoch jederzeit ein Wechsel zwischen Deutsch und Englisch möglich sein.",
     10, 60, 290, 27, style_sunken},
};

bool language_procedure(Dialog& dialog, DialogMessage message, int id) {
    switch (message) {
    case DialogMessage::init:
        // German is preselected, so Continue without another choice gives German.
        set_checked(dialog, IDC_GERMAN, true);
        set_control_focus(dialog, IDC_GERMAN);
        return false;
    case DialogMessage::command:
        if (id == IDC_OK) {
            // Read before the dialog ends; anything but a checked German button counts as English.
            setup_state.german = is_checked(dialog, IDC_GERMAN);
            end_dialog(dialog, 1);
        } else if (id == IDC_CANCEL) {
            // setup_state.german keeps its earlier value here.
            end_dialog(dialog, 0);
        }
        return true;
    default:
        return false;
    }
}

}  // namespace

int show_language_dialog() { return run_dialog(nullptr, language_template, language_controls, language_procedure); }
