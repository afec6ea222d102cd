// The options dialog: five trackbars, one per difficulty value of settings.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/options_dialog.h"

#include <algorithm>

#include "platform/dialogs/dialog.h"
#include "records/dialog_context.h"
#include "records/settings.h"
#include "resources/ids.h"
#include "resources/options_templates.h"

namespace {

// Runs the dialog from one table of rows, which the loops for ranges, positions, storing and
// defaults share. At init the settings are copied to the trackbars, which then hold the player's
// choice; settings stay unchanged until OK copies the positions back. The value given to
// end_dialog decides what run_options_dialog returns.
struct OptionRow {
    int id;
    // A member pointer lets one loop reach a different field of settings for each row.
    int Settings::*field;
    int minimum, maximum;
    int standard;  // what Default sets
};

// These ranges match those in bound_difficulty of the settings store, so a changed limit must be
// changed in both.
constexpr OptionRow option_rows[] = {
    {IDC_SPEED, &Settings::speed, 1, 3, 1},
    {IDC_DIMENSIONS, &Settings::dimensions, 13, 41, 21},
    {IDC_TYPES, &Settings::types, 3, 18, 3},
    {IDC_MUTANTS, &Settings::mutants, 1, 5, 1},
    {IDC_HANDICAP, &Settings::handicap, 2, 10, 5},
};

// Only a display: every board size of the range can be chosen.
constexpr int marked_first = 21, marked_last = 31;

bool options_procedure(Dialog& dialog, DialogMessage message, int id) {
    switch (message) {
    case DialogMessage::init:
        for (const OptionRow& row : option_rows) {
            set_trackbar_range(dialog, row.id, row.minimum, row.maximum);
            // A value edited outside its range shows at the nearest end.
            set_trackbar_position(dialog, row.id, std::clamp(settings.*row.field, row.minimum, row.maximum));
        }
        set_trackbar_selection(dialog, IDC_DIMENSIONS, marked_first, marked_last);
        return true;
    case DialogMessage::command:
        if (id == IDC_OK) {
            for (const OptionRow& row : option_rows)
                settings.*row.field = trackbar_position(dialog, row.id);
            // Comes after the loop because save_options formats its text from settings; the
            // relayout likewise follows the new values.
            save_options();
            if (dialog_context.relayout)
                dialog_context.relayout();
            end_dialog(dialog, 1);
        } else if (id == IDC_DEFAULTS) {
            // Moves only the trackbars, so Cancel can still drop the defaults.
            for (const OptionRow& row : option_rows)
                set_trackbar_position(dialog, row.id, row.standard);
        } else if (id == IDC_CANCEL) {
            end_dialog(dialog, 0);
        }
        return true;
    default:
        return false;
    }
}

}  // namespace

bool run_options_dialog() {
    const bool german = settings.german != 0;
    return run_dialog(dialog_context.owner, options_template(german), options_controls(german), options_procedure) == 1;
}
