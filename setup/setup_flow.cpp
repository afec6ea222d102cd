// The setup program from start to end: the mode, then its dialogs in order.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_flow.h"

#include "platform/files/file_system.h"
#include "platform/dialogs/message_box.h"
#include "platform/shell/shell_names.h"
#include "setup/button_language.h"
#include "setup/choice_dialog.h"
#include "setup/installed_copy.h"
#include "setup/language_dialog.h"
#include "setup/path_dialog.h"
#include "setup/progress_dialog.h"
#include "setup/removal.h"
#include "setup/setup_ids.h"
#include "setup/setup_message.h"
#include "setup/setup_registry.h"
#include "setup/setup_state.h"
#include "setup/shortcut_dialog.h"

#include <string>
#include <unistd.h>

namespace {

// The running program's own file, links resolved; empty when the system cannot name it.
std::string running_program_file() {
    // readlink writes no terminating zero and cuts a long path without an error. A count equal to
    // the buffer size may therefore mean a shortened path and is refused, so the longest path
    // accepted has 4095 bytes.
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) == sizeof buffer)
        return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    // A program file replaced or deleted while it runs no longer has a name to give.
    if (path.ends_with(" (deleted)") || !file_exists(path))
        return {};
    return path;
}

constexpr int exit_done = 0;
constexpr int exit_stopped = -1;

// Ties the removal to ownerless message boxes: remove_installation decides which of the three
// callbacks runs and when. The removal goes ahead only on an explicit Yes; every other result of
// the question counts as a refusal.
void remove_with_message_boxes() {
    remove_installation({
        [] {
            return show_setup_message(nullptr, IDS_REMOVE_QUESTION, IDS_REMOVE_CAPTION, MessageSound::information,
                                      MessageButtons::yes_no, MessageIcon::information) == MessageBoxResult::yes;
        },
        [](int text_id, int caption_id) { show_setup_warning(nullptr, text_id, caption_id); },
        [](const std::string& text, const std::string& caption) {
            show_message_box(nullptr, text, caption, MessageButtons::ok, MessageIcon::none);
        },
    });
}

}  // namespace

// With "/media/cd/Setup" as the program and a "D1" beside it, the result is "/media/cd/". With no
// such file there, or an empty program_file, the working directory is taken instead.
std::string distribution_directory(const std::string& program_file) {
    std::string dir;
    if (!program_file.empty()) {
        const std::string own = file_parent_directory(program_file);
        if (!shell_find_names_ignoring_case(own, "d1").empty())
            dir = own;
    }
    if (dir.empty())
        dir = file_current_directory();
    // The empty case is tested first because back() needs at least one character. The closing
    // slash is added just when it is missing, so "/" stays "/".
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

// Fills setup_state step by step, and each dialog relies on what the earlier steps left there.
// When no installation is found, this function leaves mode at its default of 1, so the switch goes
// straight to the install case without the choice dialog.
int run_setup() {
    setup_state.program_file = running_program_file();
    setup_state.source_dir = distribution_directory(setup_state.program_file);

    if (setup_installation_found()) {
        // The language has to be known before the first text is loaded: load_setup_text picks its
        // entry by this flag, also for the removal question.
        setup_state.german = installed_language_is_german();
        use_button_language(setup_state.german);
        setup_state.mode = show_choice_dialog();
    }

    switch (setup_state.mode) {
    case setup_mode_remove:
        remove_with_message_boxes();
        return exit_done;
    case setup_mode_install:
        if (show_language_dialog() == 0)
            return exit_stopped;
        // The button language is set only after the language dialog has returned, so that the path
        // dialog and those after it use the language now in setup_state.
        use_button_language(setup_state.german);
        if (show_path_dialog() == 0)
            return exit_stopped;
        break;
    // An update skips both questions and keeps the language read from the registry above.
    case setup_mode_update:
        break;
    default:  // cancelled: nothing was changed
        return exit_done;
    }

    if (show_progress_dialog() == 0)
        return exit_stopped;
    // Launchers come after a successful installation, because create_shortcut looks for the
    // installed program in install_dir.
    if (setup_state.mode == setup_mode_install)
        show_shortcut_dialog();
    // "Installation completed" closes an update too.
    show_setup_message(nullptr, IDS_COMPLETED, IDS_PRODUCT, MessageSound::default_beep, MessageButtons::ok,
                       MessageIcon::information);
    return exit_done;
}
