// The progress dialog that runs the installation or update as soon as it is shown.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/progress_dialog.h"

#include "platform/dialogs/dialog.h"
#include "setup/installation.h"
#include "setup/setup_icon.h"
#include "setup/setup_ids.h"
#include "setup/setup_message.h"
#include "setup/setup_state.h"

#include <QWidget>

namespace {

using enum ControlKind;

// The frame and the bar below are given the same rectangle in both templates; progress_procedure
// insets the bar when the dialog is initialised.
constexpr int IDC_PROGRESS_FRAME = 1020;
constexpr int IDC_PROGRESS_BAR = 1021;

const DialogTemplate german_template{
    .caption = "Kreisla '97 wird installiert ...", .width = 277, .height = 33, .style = dialog_plain | dialog_centred, .role = "progress"};
const DialogControl german_controls[] = {
    {text, -1, "Fortschritt der Installation:", 8, 4, 81, 8},
    {frame, IDC_PROGRESS_FRAME, "", 8, 16, 232, 12},
    {progress_bar, IDC_PROGRESS_BAR, "", 8, 16, 232, 12},
    {icon, IDI_SETUP, setup_icon_files, 248, 8, 18, 20},
};

const DialogTemplate english_template{
    .caption = "Installing Whirlytiles '97 ...", .width = 276, .height = 33, .style = dialog_plain, .role = "progress"};
const DialogControl english_controls[] = {
    {text, -1, "Status of Installation:", 8, 4, 81, 8},
    {frame, IDC_PROGRESS_FRAME, "", 8, 16, 232, 12},
    {progress_bar, IDC_PROGRESS_BAR, "", 8, 16, 232, 12},
    {icon, IDI_SETUP, setup_icon_files, 248, 8, 18, 20},
};

// Does the whole installation inside one message handler: run_installation calls back through the
// three lambdas for the bar's range, its position and its warnings, and its result becomes the
// dialog's 1 or 0. The lambdas hold the dialog by reference, so the view must not outlive this
// call.
void run_steps(Dialog& dialog) {
    const InstallationView view{
        [&](int maximum) { set_progress_range(dialog, IDC_PROGRESS_BAR, 0, maximum); },
        [&](int position) {
            // The work keeps the event loop from running: paint each step at once.
            set_progress_position(dialog, IDC_PROGRESS_BAR, position);
            repaint_dialog(dialog);
        },
        [&](int text_id, int caption_id) { show_setup_warning(dialog_window(dialog), text_id, caption_id); },
    };
    end_dialog(dialog, run_installation(view) ? 1 : 0);
}

bool progress_procedure(Dialog& dialog, DialogMessage message, int id) {
    switch (message) {
    case DialogMessage::init:
        // The bar fills the black frame's inside.
        if (QWidget* frame = dialog_control(dialog, IDC_PROGRESS_FRAME)) {
            if (QWidget* bar = dialog_control(dialog, IDC_PROGRESS_BAR)) {
                // One pixel comes off each side: a frame of 100 by 20 at (10, 10) gives a bar of
                // 98 by 18 at (11, 11).
                bar->setGeometry(frame->geometry().adjusted(1, 1, -1, -1));
                // The two overlap, so the bar has to lie on top to be seen.
                bar->raise();
            }
        }
        return true;
    case DialogMessage::shown:
        // The flag is set before the work begins, so a second shown message, even one that arrives
        // while a warning box is open, cannot start the installation again.
        if (!setup_state.install_started) {
            setup_state.install_started = true;
            run_steps(dialog);
        }
        return true;
    case DialogMessage::command:  // Escape: nothing to cancel
    case DialogMessage::close:    // the window manager's close: the work cannot stop halfway
        // Answering true without end_dialog leaves run_steps as the one place in this procedure's
        // reach that closes the dialog.
        return true;
    }
    return false;
}

}  // namespace

int show_progress_dialog() {
    return setup_state.german ? run_dialog(nullptr, german_template, german_controls, progress_procedure)
                              : run_dialog(nullptr, english_template, english_controls, progress_procedure);
}
