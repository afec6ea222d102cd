// The options dialog's German and English templates.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/options_templates.h"

#include "resources/ids.h"

namespace {

// Builds the options dialog from static data: two templates of equal size and two control lists,
// chosen by the same language flag. Both lists use the same ids, order and positions, so one
// dialog procedure can serve either. A change to the layout must be made in both lists.
const DialogTemplate options_german{"Kreisla '97 - Einstellungen", 0, 0, 180, 203, "Small Fonts", 7,
                                    dialog_close_box | dialog_centred, "options"};
const DialogTemplate options_english{"Whirlytiles '97 - Options", 0, 0, 180, 203, "Small Fonts", 7,
                                     dialog_close_box | dialog_centred, "options"};

// Common to the five trackbars; the one for IDC_DIMENSIONS adds style_selection to it.
constexpr unsigned trackbar_style = style_ticks_top;

// Five rows, 35 units apart: trackbar k starts at 5 + 35 * k and its label 10 lower. The last
// trackbar ends at 145 + 30 = 175, just above the buttons at 180.
const DialogControl options_german_controls[] = {
    {ControlKind::text, IDC_STATIC, "&Feldgröße:", 5, 15, 60, 8},
    {ControlKind::trackbar, IDC_DIMENSIONS, "", 65, 5, 110, 30, trackbar_style | style_selection},
    {ControlKind::text, IDC_STATIC, "&Geschwindigkeit:", 5, 50, 60, 8},
    {ControlKind::trackbar, IDC_SPEED, "", 65, 40, 110, 30, trackbar_style},
    {ControlKind::text, IDC_STATIC, "&Blocktypen:", 5, 85, 60, 8},
    {ControlKind::trackbar, IDC_TYPES, "", 65, 75, 110, 30, trackbar_style},
    {ControlKind::text, IDC_STATIC, "&Mutanten:", 5, 120, 60, 8},
    {ControlKind::trackbar, IDC_MUTANTS, "", 65, 110, 110, 30, trackbar_style},
    {ControlKind::text, IDC_STATIC, "&Handicap:", 5, 155, 60, 8},
    {ControlKind::trackbar, IDC_HANDICAP, "", 65, 145, 110, 30, trackbar_style},
    {ControlKind::push_button, IDC_OK, "&OK", 5, 180, 50, 14, style_default},
    {ControlKind::push_button, IDC_DEFAULTS, "&Standard", 65, 180, 50, 14},
    {ControlKind::push_button, IDC_CANCEL, "&Abbruch", 125, 180, 50, 14},
};

// The mnemonics must differ within the dialog: D belongs to Dimensions, so Default uses its f.
const DialogControl options_english_controls[] = {
    {ControlKind::text, IDC_STATIC, "&Dimensions:", 5, 15, 60, 8},
    {ControlKind::trackbar, IDC_DIMENSIONS, "", 65, 5, 110, 30, trackbar_style | style_selection},
    {ControlKind::text, IDC_STATIC, "&Speed:", 5, 50, 60, 8},
    {ControlKind::trackbar, IDC_SPEED, "", 65, 40, 110, 30, trackbar_style},
    {ControlKind::text, IDC_STATIC, "&Types:", 5, 85, 60, 8},
    {ControlKind::trackbar, IDC_TYPES, "", 65, 75, 110, 30, trackbar_style},
    {ControlKind::text, IDC_STATIC, "&Mutants:", 5, 120, 60, 8},
    {ControlKind::trackbar, IDC_MUTANTS, "", 65, 110, 110, 30, trackbar_style},
    {ControlKind::text, IDC_STATIC, "&Handicap:", 5, 155, 60, 8},
    {ControlKind::trackbar, IDC_HANDICAP, "", 65, 145, 110, 30, trackbar_style},
    {ControlKind::push_button, IDC_OK, "&OK", 5, 180, 50, 14, style_default},
    {ControlKind::push_button, IDC_DEFAULTS, "De&fault", 65, 180, 50, 14},
    {ControlKind::push_button, IDC_CANCEL, "&Cancel", 125, 180, 50, 14},
};

}  // namespace

// Call it with the same flag as options_controls(), or caption and labels come out in different
// languages.
const DialogTemplate& options_template(bool german) { return german ? options_german : options_english; }

std::span<const DialogControl> options_controls(bool german) {
    if (german)
        return options_german_controls;
    return options_english_controls;
}
