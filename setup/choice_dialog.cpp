// The choice dialog over an existing installation: update, remove or cancel.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/choice_dialog.h"

#include "platform/dialogs/dialog.h"
#include "setup/setup_ids.h"
#include "setup/setup_state.h"

namespace {

using enum ControlKind;

// Asks what to do about an installation that already exists. The German template and controls are
// run with a procedure that translates them on init if needed and ends the dialog with the setup
// mode of the button pressed; that mode becomes the function's result.
const DialogTemplate choice_template{.caption = "Kreisla '97", .width = 192, .height = 50, .role = "choice"};

// Index of the message in choice_controls. Its id is -1, so it is translated by position; moving
// the row means changing this number.
constexpr std::size_t choice_text_row = 3;
const DialogControl choice_controls[] = {
    {push_button, IDC_UPDATE, "&Aktualisieren", 5, 25, 55, 14, style_default},
    {push_button, IDC_REMOVE, "&Entfernen", 70, 25, 50, 14},
    {push_button, IDC_CANCEL, "&Abbrechen", 130, 25, 55, 14},
    {text, -1, "Das Programm ist bereits auf Ihrer Festplatte installiert !", 5, 5, 180, 10, style_centre | style_sunken},
};

bool choice_procedure(Dialog& dialog, DialogMessage message, int id) {
    switch (message) {
    case DialogMessage::init:
        // One template for both languages: the German one, translated here.
        if (!setup_state.german) {
            set_dialog_caption(dialog, "Whirlytiles '97");
            set_control_text_at(dialog, choice_text_row, "The program already exists on your harddisk !");
            set_control_text(dialog, IDC_UPDATE, "&Update");
            set_control_text(dialog, IDC_REMOVE, "&Remove");
            set_control_text(dialog, IDC_CANCEL, "&Cancel");
        }
        return true;
    case DialogMessage::command:
        // Any other id leaves the dialog open, though the command still counts as handled.
        if (id == IDC_UPDATE)
            end_dialog(dialog, setup_mode_update);
        else if (id == IDC_REMOVE)
            end_dialog(dialog, setup_mode_remove);
        else if (id == IDC_CANCEL)
            end_dialog(dialog, setup_mode_cancel);
        return true;
    default:
        return false;
    }
}

}  // namespace

int show_choice_dialog() {
    const int result = run_dialog(nullptr, choice_template, choice_controls, choice_procedure);
    // A result of 0 counts as cancel, so nothing is updated or removed without a choice.
    return result == 0 ? setup_mode_cancel : result;
}
