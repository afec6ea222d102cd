// The highscore table dialog and offer_highscore, which runs the new-highscore dialog and the
// table dialog at the end of a game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/highscore_dialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessibility/accessible_table.h"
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

// The table's four columns as a reader finds them: rank, name, score and level, read from the
// fields the dialog shows, so that an import is read at once.
void attach_table_for_readers(Dialog& dialog) {
    std::vector<QPointer<QWidget>> fields;  // row by row: name, score, level
    QRect area;
    for (int k = 0; k < highscore_rows; ++k)
        for (int first : {IDC_RANK_NAME_FIRST, IDC_RANK_SCORE_FIRST, IDC_RANK_LEVEL_FIRST}) {
            QWidget* w = dialog_control(dialog, first + k);
            fields.emplace_back(w);
            if (w)
                area |= w->geometry();
        }
    AccessibleTableModel m;
    const bool english = settings.german == 0;
    m.name = [] { return QString::fromStdString(game_text(IDS_PRODUCT)); };
    m.rows = [] { return highscore_rows; };
    m.columns = [] { return 4; };
    m.column_header = [english](int column) {
        static const char* const german_headings[] = {"Platz", "Name", "Punkte", "Level"};
        static const char* const english_headings[] = {"Rank", "Name", "Score", "Level"};
        return column < 0 || column > 3 ? QString()
                                        : QString::fromUtf8((english ? english_headings : german_headings)[column]);
    };
    // The field of a cell in columns 1 to 3; the rank has none.
    const auto field = [fields](int row, int column) -> const QWidget* {
        if (row < 0 || row >= highscore_rows || column < 1 || column > 3)
            return nullptr;
        return fields[static_cast<std::size_t>(row) * 3 + static_cast<std::size_t>(column - 1)].data();
    };
    m.cell = [field](int row, int column) {
        if (column == 0)
            return QString::number(row + 1);
        const auto* edit = qobject_cast<const QLineEdit*>(field(row, column));
        return edit ? edit->text().trimmed() : QString();
    };
    m.cell_rect = [field, area](int row, int column) {
        const QWidget* w = field(row, column);
        return w ? w->geometry().translated(-area.topLeft()) : QRect();
    };
    attach_accessible_table(dialog_window(dialog), area, std::move(m));
}

bool table_procedure(Dialog& dialog, DialogMessage message, int id) {
    switch (message) {
    case DialogMessage::init:
        fill_table_dialog(dialog);
        attach_table_for_readers(dialog);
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
