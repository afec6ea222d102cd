// Removing an installation: its keys, its files and its launchers, never a file of the user's.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/removal.h"

#include "platform/files/file_system.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell_folders.h"
#include "platform/shell/shell_names.h"
#include "platform/shell/shell_trash.h"
#include "platform/files/text_utf8.h"
#include "setup/distribution_files.h"
#include "setup/game_icon.h"
#include "setup/installed_copy.h"
#include "setup/leftover_copies.h"
#include "setup/setup_ids.h"
#include "setup/setup_registry.h"
#include "setup/setup_state.h"
#include "setup/setup_strings.h"

std::string removed_entry(const std::string& dir, int index) {
    const auto found = shell_find_names_ignoring_case(dir, removed_files[index]);
    for (const auto& name : found)
        if (name == written_files[index])
            return name;
    return found.size() == 1 ? found.front() : std::string();
}

namespace {

constexpr std::size_t data_path_limit = 259;

void delete_product_key(RegistryRoot root) {
    RegistryKey maker;
    if (registry_open_key(root, maker_key_path, maker))
        registry_delete_key(maker, product_key_name);
}

// The closing note names the setup program that the removal left in the installation, as it is
// really called: never the running program, which may be a distribution's or one that a system
// package owns.
std::string left_setup_program(const std::string& dir) { return shell_resolve_path_ignoring_case(dir, "Setup.exe"); }

}  // namespace

void remove_installation(const RemovalView& view) {
    if (!view.confirm())
        return;
    RegistryKey key;
    if (!registry_open_key(RegistryRoot::current_user, settings_key_path, key))
        return;
    std::string data_path;
    // Files are deleted by name in this directory: only an absolute path says which one it is.
    if (!registry_read_string(key, "DataPath", data_path) || utf8_length(data_path) > data_path_limit ||
        data_path.empty() || data_path.front() != '/') {
        view.warn(IDS_PATH_UNKNOWN, IDS_ATTENTION);
        return;
    }
    if (data_path.size() > 1 && data_path.back() == '/')
        data_path.pop_back();
    setup_state.install_dir = data_path;

    delete_product_key(RegistryRoot::local_machine);
    delete_product_key(RegistryRoot::current_user);

    // Only the files named here go, and of each only the one the setup or the game wrote: a
    // file beside it that differs only in case is the user's. Never a directory, and nothing in
    // a directory where the setup did not install the program (the game of a system package
    // keeps its data in the home).
    if (installed_program_in(data_path)) {
        sweep_leftover_copies(data_path);
        for (int i = 0; i < 9; ++i)
            if (const std::string found = removed_entry(data_path, i); !found.empty())
                file_delete(file_join(data_path, found));
    }

    for (const ShellFolder folder : {ShellFolder::desktop, ShellFolder::startup, ShellFolder::start_menu}) {
        const std::string folder_path = shell_folder_path(folder);
        if (folder_path.empty())
            continue;
        for (const char* name : removed_links)
            for (const auto& found : shell_find_names_ignoring_case(folder_path, name)) {
                const std::string link = file_join(folder_path, found);
                if (!file_is_directory(link))
                    shell_move_to_trash(link);
            }
    }

    remove_game_icons();

    view.farewell(load_setup_text(IDS_REMOVE_BY_HAND) + "\n" + left_setup_program(data_path), load_setup_text(IDS_UNINSTALL_CAPTION));
}
