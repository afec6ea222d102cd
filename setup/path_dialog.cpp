// The path dialog: the installation directory and the help files to install.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/path_dialog.h"

#include "platform/dialogs/dialog.h"
#include "platform/files/file_system.h"
#include "platform/dialogs/message_box.h"
#include "setup/install_path.h"
#include "setup/setup_ids.h"
#include "setup/setup_message.h"
#include "setup/setup_state.h"

#include <string>

namespace {

using enum ControlKind;

// Asks where to install and which help files to copy, in the language chosen earlier. The text
// typed goes through typed_install_path, the check of the directory's owner and permissions, the
// question whether to create it, and the same check once more. Only when all of that succeeds are
// install_dir and both_help_files stored and the dialog ended with 1. Each refusal on the way
// leaves the dialog open with the focus back in the path field.
const DialogTemplate german_template{.caption = "Setup für Kreisla '97", .width = 262, .height = 103, .role = "path"};
const DialogControl german_controls[] = {
    {text, -1, "Wählen Sie ein &Verzeichnis, in das die Programmdateien kopiert werden sollen:", 5, 6, 250, 12},
    {edit, IDC_PATH, "", 5, 21, 250, 15, style_border},
    {group_box, -1, "Installation der Online-&Hilfe", 5, 45, 150, 48},
    {radio_button, IDC_BOTH_HELP_FILES, "auch die &englische Version installieren", 15, 60, 135, 10, style_group},
    {radio_button, IDC_ONE_HELP_FILE, "nur die &deutsche Version installieren", 15, 75, 129, 10},
    {push_button, IDC_OK, "Kreisla '97 &installieren", 165, 51, 90, 20, style_default},
    {push_button, IDC_CANCEL, "Setup &abbrechen", 165, 75, 90, 19},
};

// The controls carry the same ids as the German ones, which lets path_procedure serve both; an id
// changed in one table must change in the other.
const DialogTemplate english_template{.caption = "Setup for Whirlytiles '97", .width = 217, .height = 103, .role = "path"};
const DialogControl english_controls[] = {
    {text, -1, "Choose a &path to copy all files to:", 5, 6, 205, 12},
    {edit, IDC_PATH, "", 5, 21, 205, 15, style_border},
    {group_box, -1, "Installation of online-&help", 5, 45, 115, 48},
    {radio_button, IDC_BOTH_HELP_FILES, "Install &german version, too", 15, 60, 100, 10, style_group},
    {radio_button, IDC_ONE_HELP_FILE, "install &english version only", 15, 75, 100, 10},
    {push_button, IDC_OK, "Start &Installation", 135, 51, 75, 20, style_default},
    {push_button, IDC_CANCEL, "&Cancel Setup", 135, 75, 75, 19},
};

// A declined question and a failed creation are kept apart because only the failure needs a
// warning.
enum class Directory { ready, not_wanted, not_made };

// Whether the directory exists, or the user agreed to have it made and it was made, with its
// missing parents.
Directory directory_ready(Dialog& dialog, const std::string& dir) {
    if (file_is_directory(dir))
        return Directory::ready;
    const std::string text = setup_state.german ? "Soll das Verzeichnis " + dir + " erstellt werden ?"
                                                : "Should the directory " + dir + " be created ?";
    const char* caption = setup_state.german ? "Verzeichnis existiert nicht !" : "Path does not exist !";
    // The question comes without a beep.
    if (show_message_box(dialog_window(dialog), text, caption, MessageButtons::yes_no, MessageIcon::question) !=
        MessageBoxResult::yes)
        return Directory::not_wanted;
    // On failure, parents already made stay on the disk.
    return create_install_directory(dir) ? Directory::ready : Directory::not_made;
}

void refuse_path(Dialog& dialog) {
    show_setup_warning(dialog_window(dialog), IDS_PATH_UNUSABLE, IDS_ATTENTION);
    set_control_focus(dialog, IDC_PATH);
}

// Works on the cleaned path in dir, not on the typed text: with the home directory /home/u,
// "~/Games//Kreisla/" becomes "/home/u/Games/Kreisla". The question and the stored path then name
// the same directory.
void accept_path(Dialog& dialog) {
    std::string dir;
    // A directory that does not exist yet passes install_directory_trusted, which is why the check
    // is repeated after the creation.
    if (!typed_install_path(control_text(dialog, IDC_PATH), dir) || !install_directory_trusted(dir)) {
        refuse_path(dialog);
        return;
    }
    switch (directory_ready(dialog, dir)) {
    case Directory::ready:
        break;
    case Directory::not_wanted:
        // The user said no, so no warning follows; the path can be edited or the setup cancelled.
        set_control_focus(dialog, IDC_PATH);
        return;
    case Directory::not_made:
        // Said here, before anything is registered: the copies would only fail later.
        refuse_path(dialog);
        return;
    }
    // Asked again once it exists: the name may have been taken meanwhile.
    if (!install_directory_trusted(dir)) {
        refuse_path(dialog);
        return;
    }
    // Nothing is stored before this point, so a refused or cancelled path leaves setup_state as it
    // was.
    setup_state.install_dir = dir;
    setup_state.both_help_files = is_checked(dialog, IDC_BOTH_HELP_FILES);
    end_dialog(dialog, 1);
}

bool path_procedure(Dialog& dialog, DialogMessage message, int id) {
    switch (message) {
    case DialogMessage::init:
        set_checked(dialog, IDC_BOTH_HELP_FILES, true);
        // The proposal avoids directories that exist: if "Kreisla" is taken in the home directory,
        // "Kreisl0" is shown.
        set_control_text(dialog, IDC_PATH, propose_install_path(setup_state.german));
        return true;
    case DialogMessage::command:
        if (id == IDC_OK)
            accept_path(dialog);
        else if (id == IDC_CANCEL)
            end_dialog(dialog, 0);
        return true;
    default:
        return false;
    }
}

}  // namespace

int show_path_dialog() {
    if (setup_state.german)
        return run_dialog(nullptr, german_template, german_controls, path_procedure);
    return run_dialog(nullptr, english_template, english_controls, path_procedure);
}
