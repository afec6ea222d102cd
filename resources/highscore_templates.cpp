// The templates of the new-highscore dialog and the highscore table dialog.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/highscore_templates.h"

#include "resources/asset_paths.h"
#include "resources/ids.h"

namespace {

// No close box: the name can only be entered through OK or Export.
const DialogTemplate new_highscore_german{"Kreisla '97", 0, 0, 168, 73, "MS Sans Serif", 8,
                                         dialog_plain | dialog_centred, "highscore-name"};
// Four units wider than the German template (172 against 168), to match the wider message and name
// field in its control list.
const DialogTemplate new_highscore_english{"Whirlytiles '97", 0, 0, 172, 73, "MS Sans Serif", 8,
                                          dialog_plain | dialog_centred, "highscore-name"};

// Same ids in the same order as the English list, so code that addresses a control by id or by
// position works with either language. The message and the name field fill the width between
// margins of 4: 4 + 160 + 4 = 168, the template's width.
const DialogControl new_highscore_german_controls[] = {
    {ControlKind::text, IDC_STATIC,
     "Du hast einen neuen HighScore erzielt und darfst Deinen Namen in die Bestenliste eintragen:", 4, 4, 160, 20},
    {ControlKind::edit, IDC_NAME, "", 4, 28, 160, 14, style_border | style_single_byte},
    {ControlKind::push_button, IDC_OK, "&Schließen", 5, 50, 50, 14, style_default},
    {ControlKind::push_button, IDC_EXPORT, "&Export", 60, 50, 50, 14},
    {ControlKind::push_button, IDM_HELP_BUTTON, "&Hilfe", 115, 50, 50, 14},
};

// The message and the name field are 164 wide here, 4 + 164 + 4 = 172. The three buttons keep the
// positions of the German list. A control added here belongs at the same place in the German list
// too.
const DialogControl new_highscore_english_controls[] = {
    {ControlKind::text, IDC_STATIC, "You reached a new HighScore and may place your name in the highscore table:", 4, 4,
     164, 20},
    {ControlKind::edit, IDC_NAME, "", 4, 28, 164, 14, style_border | style_single_byte},
    {ControlKind::push_button, IDC_OK, "OK", 5, 50, 50, 14, style_default},
    {ControlKind::push_button, IDC_EXPORT, "&Export", 60, 50, 50, 14},
    {ControlKind::push_button, IDM_HELP_BUTTON, "&Help", 115, 50, 50, 14},
};

// The caption is set to the English product name at run time.
const DialogTemplate highscore_table{"Kreisla '97", 0, 0, 300, 233, "Small Fonts", 7,
                                     dialog_close_box | dialog_centred, "highscore-table"};

// Names are shown in edit fields, so read-only is what keeps the player from typing into the
// table.
constexpr unsigned name_style = style_border | style_read_only;
// Right-aligned so that the digits of scores and levels line up down the column; otherwise the
// same as name_style.
constexpr unsigned number_style = style_border | style_read_only | style_right;

// Top of the fields of rank k, counted from 0. The step of 16 is the field height of 14 plus a gap
// of 2: rank 0 starts at 56, rank 9 at 200 and ends at 214, inside the etched frame, which ends at
// 40 + 185 = 225.
constexpr int row_y(int k) { return 56 + 16 * k; }

// The order matters because the dialog is filled by position and the table_first_ constants in the
// header count these rows. For k = 2 the name is row 3, the score row 13 (id 1021) and the level
// row 23. The headings, rows 31 to 34, share IDC_STATIC with other controls, so only their
// position tells them apart. A new control goes after the headings, or those constants must
// change. The rank labels repeat the step of 16 but start at 58, two units below the field tops,
// so a change to row_y needs the same change there.
const DialogControl highscore_table_controls_[] = {
    {ControlKind::push_button, IDC_OK, "E&xit", 180, 10, 40, 19, style_default},
    {ControlKind::edit, IDC_RANK_NAME_FIRST + 0, "", 38, row_y(0), 132, 14, name_style},
    {ControlKind::edit, IDC_RANK_NAME_FIRST + 1, "", 38, row_y(1), 132, 14, name_style},
    {ControlKind::edit, IDC_RANK_NAME_FIRST + 2, "", 38, row_y(2), 132, 14, name_style},
    {ControlKind::edit, IDC_RANK_NAME_FIRST + 3, "", 38, row_y(3), 132, 14, name_style},
    {ControlKind::edit, IDC_RANK_NAME_FIRST + 4, "", 38, row_y(4), 132, 14, name_style},
    {ControlKind::edit, IDC_RANK_NAME_FIRST + 5, "", 38, row_y(5), 132, 14, name_style},
    {ControlKind::edit, IDC_RANK_NAME_FIRST + 6, "", 38, row_y(6), 132, 14, name_style},
    {ControlKind::edit, IDC_RANK_NAME_FIRST + 7, "", 38, row_y(7), 132, 14, name_style},
    {ControlKind::edit, IDC_RANK_NAME_FIRST + 8, "", 38, row_y(8), 132, 14, name_style},
    {ControlKind::edit, IDC_RANK_NAME_FIRST + 9, "", 38, row_y(9), 132, 14, name_style},
    {ControlKind::edit, IDC_RANK_SCORE_FIRST + 0, "", 174, row_y(0), 64, 14, number_style},
    {ControlKind::edit, IDC_RANK_SCORE_FIRST + 1, "", 174, row_y(1), 64, 14, number_style},
    {ControlKind::edit, IDC_RANK_SCORE_FIRST + 2, "", 174, row_y(2), 64, 14, number_style},
    {ControlKind::edit, IDC_RANK_SCORE_FIRST + 3, "", 174, row_y(3), 64, 14, number_style},
    {ControlKind::edit, IDC_RANK_SCORE_FIRST + 4, "", 174, row_y(4), 64, 14, number_style},
    {ControlKind::edit, IDC_RANK_SCORE_FIRST + 5, "", 174, row_y(5), 64, 14, number_style},
    {ControlKind::edit, IDC_RANK_SCORE_FIRST + 6, "", 174, row_y(6), 64, 14, number_style},
    {ControlKind::edit, IDC_RANK_SCORE_FIRST + 7, "", 174, row_y(7), 64, 14, number_style},
    {ControlKind::edit, IDC_RANK_SCORE_FIRST + 8, "", 174, row_y(8), 64, 14, number_style},
    {ControlKind::edit, IDC_RANK_SCORE_FIRST + 9, "", 174, row_y(9), 64, 14, number_style},
    {ControlKind::edit, IDC_RANK_LEVEL_FIRST + 0, "", 246, row_y(0), 32, 14, number_style},
    {ControlKind::edit, IDC_RANK_LEVEL_FIRST + 1, "", 246, row_y(1), 32, 14, number_style},
    {ControlKind::edit, IDC_RANK_LEVEL_FIRST + 2, "", 246, row_y(2), 32, 14, number_style},
    {ControlKind::edit, IDC_RANK_LEVEL_FIRST + 3, "", 246, row_y(3), 32, 14, number_style},
    {ControlKind::edit, IDC_RANK_LEVEL_FIRST + 4, "", 246, row_y(4), 32, 14, number_style},
    {ControlKind::edit, IDC_RANK_LEVEL_FIRST + 5, "", 246, row_y(5), 32, 14, number_style},
    {ControlKind::edit, IDC_RANK_LEVEL_FIRST + 6, "", 246, row_y(6), 32, 14, number_style},
    {ControlKind::edit, IDC_RANK_LEVEL_FIRST + 7, "", 246, row_y(7), 32, 14, number_style},
    {ControlKind::edit, IDC_RANK_LEVEL_FIRST + 8, "", 246, row_y(8), 32, 14, number_style},
    {ControlKind::edit, IDC_RANK_LEVEL_FIRST + 9, "", 246, row_y(9), 32, 14, number_style},
    {ControlKind::text, IDC_STATIC, "Platz", 16, 44, 18, 8},
    {ControlKind::text, IDC_STATIC, "Name", 41, 44, 21, 8},
    {ControlKind::text, IDC_STATIC, "Punkte", 176, 44, 25, 8},
    {ControlKind::text, IDC_STATIC, "Level", 246, 44, 19, 8},
    {ControlKind::text, IDC_STATIC, "1", 16, 58 + 16 * 0, 15, 8, style_centre},
    {ControlKind::text, IDC_STATIC, "2", 16, 58 + 16 * 1, 15, 8, style_centre},
    {ControlKind::text, IDC_STATIC, "3", 16, 58 + 16 * 2, 15, 8, style_centre},
    {ControlKind::text, IDC_STATIC, "4", 16, 58 + 16 * 3, 15, 8, style_centre},
    {ControlKind::text, IDC_STATIC, "5", 16, 58 + 16 * 4, 15, 8, style_centre},
    {ControlKind::text, IDC_STATIC, "6", 16, 58 + 16 * 5, 15, 8, style_centre},
    {ControlKind::text, IDC_STATIC, "7", 16, 58 + 16 * 6, 15, 8, style_centre},
    {ControlKind::text, IDC_STATIC, "8", 16, 58 + 16 * 7, 15, 8, style_centre},
    {ControlKind::text, IDC_STATIC, "9", 16, 58 + 16 * 8, 15, 8, style_centre},
    {ControlKind::text, IDC_STATIC, "10", 16, 58 + 16 * 9, 15, 8, style_centre},
    // Icons and bitmaps take their own size.
    {ControlKind::icon, IDC_STATIC, asset_main_icon, 10, 5, 0, 0},
    {ControlKind::bitmap, IDC_STATIC, asset_logo, 45, 10, 120, 17},
    {ControlKind::frame, IDC_STATIC, "", 10, 40, 280, 185, style_etched},
    {ControlKind::push_button, IDC_IMPORT, "&Import", 225, 10, 40, 19},
    {ControlKind::push_button, IDM_HELP_BUTTON, "?", 270, 10, 20, 19},
};

}  // namespace

// Pair this with new_highscore_controls() for the same language: in the German template the
// English message and name field would reach the right edge, 4 + 164 = 168. The reference points
// to a static constant and stays valid.
const DialogTemplate& new_highscore_template(bool german) { return german ? new_highscore_german : new_highscore_english; }

// The span takes its length from the array, so a control added to a list needs no count changed
// elsewhere.
std::span<const DialogControl> new_highscore_controls(bool german) {
    if (german)
        return new_highscore_german_controls;
    return new_highscore_english_controls;
}

// Takes no language, unlike the new-highscore accessors: the German texts in this template are
// what an English game has to replace after the dialog exists.
const DialogTemplate& highscore_table_template() { return highscore_table; }
// A view of the static array, whose trailing underscore keeps its name apart from this function's.
std::span<const DialogControl> highscore_table_controls() { return highscore_table_controls_; }
