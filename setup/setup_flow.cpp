#include "setup/setup_flow.h"

#include "platform/file_system.h"
#include "platform/message_box.h"
#include "setup/button_language.h"
#include "setup/choice_dialog.h"
#include "setup/language_dialog.h"
#include "setup/path_dialog.h"
#include "setup/progress_dialog.h"
#include "setup/removal.h"
#include "setup/setup_ids.h"
#include "setup/setup_message.h"
#include "setup/setup_registry.h"
#include "setup/setup_state.h"
#include "setup/shortcut_dialog.h"

namespace {

constexpr int exit_done = 0;
constexpr int exit_stopped = -1;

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

int run_setup() {
    setup_state.source_dir = file_current_directory();
    if (setup_state.source_dir.empty() || setup_state.source_dir.back() != '/')
        setup_state.source_dir += '/';

    if (game_is_installed()) {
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
        use_button_language(setup_state.german);
        if (show_path_dialog() == 0)
            return exit_stopped;
        break;
    case setup_mode_update:
        break;
    default:  // cancelled: nothing was changed
        return exit_done;
    }

    if (show_progress_dialog() == 0)
        return exit_stopped;
    if (setup_state.mode == setup_mode_install)
        show_shortcut_dialog();
    // "Installation completed" closes an update too.
    show_setup_message(nullptr, IDS_COMPLETED, IDS_PRODUCT, MessageSound::default_beep, MessageButtons::ok,
                       MessageIcon::information);
    return exit_done;
}
