// The shortcut dialog: which launchers to make.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/shortcut_dialog.h"

#include "platform/dialogs/dialog.h"
#include "setup/setup_ids.h"
#include "setup/setup_state.h"
#include "setup/shortcuts.h"

namespace {

using enum ControlKind;

const DialogTemplate german_template{
    .caption = "Programm-Symbole erzeugen ...", .width = 142, .height = 146, .style = dialog_plain, .role = "shortcuts"};
// The letter after "&" is the control's keyboard mnemonic. The four here differ (D, A, S and O),
// and a changed label should keep them distinct.
const DialogControl german_controls[] = {
    {check_box, IDC_ON_DESKTOP, "Auf dem &Desktop", 35, 42, 71, 10, style_group},
    {check_box, IDC_IN_STARTUP, "Im Ordner &Autostart", 35, 59, 77, 10},
    {check_box, IDC_IN_START_MENU, "Im &Start-Menü", 35, 77, 60, 10},
    {push_button, IDC_OK, "&OK", 85, 126, 50, 14, style_default},
    {group_box, -1, "Verknüpfungen", 25, 30, 95, 63},
    {text, -1, "Wählen Sie die Art der Verknüpfungen, die erstellt werden sollen:", 10, 6, 125, 21, style_centre},
    {text, -1, "Sie können mehrere Arten ankreuzen, können aber auch auf alle verzichten !", 5, 99, 130, 21,
     style_centre | style_sunken},
};

const DialogTemplate english_template{.caption = "Dialog", .width = 142, .height = 146, .style = dialog_close_box, .role = "shortcuts"};
// The control ids match the German list, which lets one procedure serve both dialogs. The startup
// line takes "u" as its mnemonic because "s" belongs to the start menu line.
const DialogControl english_controls[] = {
    {check_box, IDC_ON_DESKTOP, "Icon on the &desktop", 35, 42, 80, 10, style_group},
    {check_box, IDC_IN_STARTUP, "In the start&up folder", 35, 59, 80, 10},
    {check_box, IDC_IN_START_MENU, "In the &start menu", 35, 77, 75, 10},
    {push_button, IDC_OK, "&OK", 85, 126, 50, 14, style_default},
    {group_box, -1, "Types", 25, 30, 95, 63},
    {text, -1, "Choose the types of short cuts to create", 10, 6, 125, 21, style_centre},
    {text, -1, "You may choose more than one type or disclaim all of them !", 5, 99, 130, 21,
     style_centre | style_sunken},
};

// Nothing is recorded while the user ticks boxes: their state is read once, when OK arrives. Each
// ticked box then makes its launcher at once, and the dialog ends last, so the boxes are still
// there to be asked.
bool shortcut_procedure(Dialog& dialog, DialogMessage message, int id) {
    switch (message) {
    case DialogMessage::command:
        if (id == IDC_OK) {
            // Desktop, then start menu, then startup.
            if (is_checked(dialog, IDC_ON_DESKTOP))
                create_shortcut(ShellFolder::desktop);
            // The boxes are independent, so OK makes anything from no launcher to three. Whichever
            // create_shortcut call first gets as far as choosing an icon stores it in
            // setup_state.launcher_icon, and the later ones reuse it.
            if (is_checked(dialog, IDC_IN_START_MENU))
                create_shortcut(ShellFolder::start_menu);
            if (is_checked(dialog, IDC_IN_STARTUP))
                create_shortcut(ShellFolder::startup);
            end_dialog(dialog, 1);
        }
        return true;  // Escape does nothing: the installation is done, only OK goes on
    case DialogMessage::close:
        return true;  // so does the close box
    default:
        // Other messages, init among them, are left unhandled, so this procedure ticks no box
        // beforehand.
        return false;
    }
}

}  // namespace

// The result is 1 because the procedure's single end_dialog call passes 1; run_setup does not look
// at it and goes on to the completion message.
int show_shortcut_dialog() {
    if (setup_state.german)
        return run_dialog(nullptr, german_template, german_controls, shortcut_procedure);
    return run_dialog(nullptr, english_template, english_controls, shortcut_procedure);
}
