// Making the launchers for the installed game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/shortcuts.h"

#include "platform/shell/shell_desktop_entry.h"
#include "platform/shell/shell_names.h"
#include "setup/game_icon.h"
#include "setup/setup_state.h"

std::string shortcut_file_name() { return setup_state.german ? "Kreisla.desktop" : "Whirlytiles.desktop"; }

void create_shortcut(ShellFolder folder) {
    std::string dir = setup_state.install_dir;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    const std::string folder_path = shell_folder_path(folder);
    if (folder_path.empty() || dir.empty())
        return;

    DesktopEntry entry;
    entry.name = setup_state.german ? "Kreisla" : "Whirlytiles";
    entry.comment = entry.name;
    // The program was installed as "Kreisla.exe": find it by its name in any case.
    entry.program = shell_resolve_path_ignoring_case(dir, setup_state.german ? "KREISLA.EXE" : "WHIRLYTILES.EXE");
    // The game finds its help files and highscores in its working directory.
    entry.working_directory = dir;
    // The game's own icon, installed with the first launcher; a distribution without it gets the
    // theme's generic one.
    if (setup_state.launcher_icon.empty())
        setup_state.launcher_icon = install_game_icons(setup_state.source_dir) ? game_icon_name : "applications-games";
    entry.icon = setup_state.launcher_icon;
    entry.categories = "Game;LogicGame;";
    // The game names its window's class after the program it was installed as.
    entry.startup_wm_class = setup_state.german ? "Kreisla" : "Whirlytiles";
    // Desktops start a launcher lying on the desktop only when it may be run.
    desktop_entry_write(folder_path + (folder_path.back() == '/' ? "" : "/") + shortcut_file_name(), entry,
                        folder == ShellFolder::desktop);
}
