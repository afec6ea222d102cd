// The help files and the About dialog.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/help_and_about.h"

#include <QString>

#include "platform/dialogs/dialog.h"
#include "platform/help/help_viewer.h"
#include "records/data_home.h"
#include "records/settings.h"
#include "resources/about_template.h"
#include "window/main_window.h"
#include "window/program_identity.h"

std::string help_file_path() {
    // The language is read on each call, so a changed setting takes effect the next time help is
    // opened.
    const char* name = settings.german ? "Kreisla.hlp" : "Whirlytiles.hlp";
    // Outside the packaged copy the data directory's path comes back unchecked, so the viewer can
    // be handed a file that does not exist.
    return help_file_in(data_file_path(name), name, packaged_copy(), packaged_help_directory());
}

void show_help_contents() { open_help_contents(owner_window(), help_file_path()); }

void show_help_topic(const std::string& keyword) {
    open_help_keyword(owner_window(), help_file_path(), QString::fromStdString(keyword));
}

void show_about_dialog() {
    run_dialog(owner_window(), about_template(), about_controls(), [](Dialog& d, DialogMessage message, int id) {
        if (message == DialogMessage::init)
            return true;
        // OK and Cancel both close the box with the same result, 1, which nothing here reads.
        if (message == DialogMessage::command && (id == id_ok || id == id_cancel)) {
            end_dialog(d, 1);
            return true;
        }
        return false;
    });
}
