// The new-highscore dialog: asks for the player's name, and can export the result.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/new_highscore_dialog.h"

#include <string>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/message_box.h"
#include "records/dialog_context.h"
#include "records/export_file.h"
#include "records/game_text.h"
#include "records/highscore_dialogs.h"
#include "records/settings.h"
#include "resources/highscore_templates.h"
#include "resources/ids.h"

namespace {

// The field takes only characters of Windows-1252, one byte each on disk; the conversion
// still stands guard for text that reached the field some other way.
std::string typed_name(Dialog& dialog) {
    std::string name = enterable_name(utf8_to_windows_1252(control_text(dialog, IDC_NAME)));
    if (name.size() > highscore_name_length)
        name.resize(highscore_name_length);
    return name;
}

// The dialog while it runs, for a session that ends under it.
struct OpenNameDialog {
    Dialog* dialog = nullptr;
    int score = 0;
    int level = 0;
    HighscoreName* entered = nullptr;
    bool entered_now = false;  // by enter_open_name_dialog
};

OpenNameDialog open_dialog;

// Owned by the dialog, which is still open behind it.
void show_export_failed(QWidget* owner) {
    show_message_box(owner, game_text(IDS_EXPORT_FAILED), game_text(IDS_ERROR), MessageBoxKind::warning);
}

}  // namespace

HighscoreName ask_highscore_name(int score, int level) {
    HighscoreName entered = make_highscore_name("");
    const auto procedure = [&](Dialog& dialog, DialogMessage message, int id) {
        switch (message) {
        case DialogMessage::init:
            open_dialog.dialog = &dialog;
            set_edit_limit(dialog, IDC_NAME, highscore_name_length);
            set_control_focus(dialog, IDC_NAME);
            return false;
        case DialogMessage::command:
            if (id == IDC_OK || id == IDC_EXPORT) {
                const std::string name = typed_name(dialog);
                // The export holds the name as typed, without the blanks that fill it.
                if (id == IDC_EXPORT && !write_export_file(name, score, level))
                    show_export_failed(dialog_window(dialog));
                // Entered whatever the export's outcome.
                entered = make_highscore_name(name);
                end_dialog(dialog, 1);
            } else if (id == IDM_HELP_BUTTON) {
                if (dialog_context.show_help_topic)
                    dialog_context.show_help_topic("highscores overview");
            }
            // Everything else, Escape among it, is ignored: the name must be entered.
            return true;
        case DialogMessage::close:
            return true;
        default:
            return false;
        }
    };
    const bool german = settings.german != 0;
    open_dialog = OpenNameDialog{nullptr, score, level, &entered, false};
    run_dialog(dialog_context.owner, new_highscore_template(german), new_highscore_controls(german), procedure);
    open_dialog = OpenNameDialog{};
    return entered;
}

bool confirm_open_name_dialog() {
    if (!open_dialog.dialog || open_dialog.entered_now)
        return false;
    Dialog& dialog = *open_dialog.dialog;
    *open_dialog.entered = make_highscore_name(typed_name(dialog));
    end_dialog(dialog, 1);
    open_dialog.dialog = nullptr;
    return true;
}

bool enter_open_name_dialog() {
    if (!open_dialog.dialog || open_dialog.entered_now)
        return false;
    open_dialog.entered_now = true;
    return insert_result(typed_name(*open_dialog.dialog), open_dialog.score, open_dialog.level);
}
