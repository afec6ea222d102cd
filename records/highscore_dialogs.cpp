// The highscore table dialog and offer_highscore, which runs the new-highscore dialog and the
// table dialog at the end of a game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/highscore_dialogs.h"

#include <string>
#include <string_view>

#include "platform/dialogs/dialog.h"
#include "records/dialog_context.h"
#include "records/game_text.h"
#include "records/highscore_import.h"
#include "records/settings.h"
#include "resources/highscore_templates.h"
#include "resources/ids.h"

namespace {

constexpr const char* help_keyword = "highscores overview";

// Fills the controls by their place in the template: names, scores, levels, then the headings.
void fill_table_dialog(Dialog& dialog) {
    sort_highscores();
    const bool english = settings.german == 0;
    if (english)
        set_dialog_caption(dialog, game_text(IDS_PRODUCT));
    for (int k = 0; k < highscore_rows; ++k) {
        set_control_text_at(dialog, table_first_name_row + k, highscore_name_utf8(highscores.names[k]));
        set_control_text_at(dialog, table_first_score_row + k, std::to_string(highscores.scores[k]));
        set_control_text_at(dialog, table_first_level_row + k, std::to_string(highscores.levels[k]));
    }
    // "Name" and "Level" read the same in both languages.
    if (english) {
        set_control_text_at(dialog, table_first_heading_row + 0, "Rank");
        set_control_text_at(dialog, table_first_heading_row + 2, "Score");
    }
}

bool table_procedure(Dialog& dialog, DialogMessage message, int id) {
    switch (message) {
    case DialogMessage::init:
        fill_table_dialog(dialog);
        return true;
    case DialogMessage::command:
        if (id == IDC_OK || id == IDC_CANCEL) {
            end_dialog(dialog, id);
        } else if (id == IDC_IMPORT) {
            if (import_highscores(dialog_window(dialog))) {
                // Kept at once: a lost display or a killed game must not lose the imported rows.
                save_highscores();
                fill_table_dialog(dialog);
            }
        } else if (id == IDM_HELP_BUTTON) {
            if (dialog_context.show_help_topic)
                dialog_context.show_help_topic(help_keyword);
        }
        return true;
    default:
        return false;
    }
}

}  // namespace

void show_highscore_table() {
    run_dialog(dialog_context.owner, highscore_table_template(), highscore_table_controls(), table_procedure);
}

void offer_highscore(int score, int level) {
    if (!qualifies(score))
        return;
    const HighscoreName name = ask_highscore_name(score, level);
    // Kept at once, not only at shut-down: a lost display or a killed game keeps the result.
    if (insert_result(std::string_view(name.data(), highscore_name_length), score, level))
        save_highscores();
    show_highscore_table();
}
