#pragma once
// Launchers: freedesktop desktop entries (".desktop" files) for one program.
//
// The Exec key is written by the Desktop Entry rules in two layers: the argument is put in double
// quotes with ", `, $ and \ escaped by a backslash and every % doubled (so no field code can
// appear), and the result is then escaped as a string value (\ becomes \\). So a program in a
// directory with blanks, quotes, $, % or backslashes starts as itself. Control characters and
// bytes that are not UTF-8 cannot be written in an entry at all: such a path is refused.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>

// The Exec value (as it stands in the file) that starts program with no arguments; false when
// the path cannot be written (empty, a control character, not UTF-8).
//
// A path with a % is started through the shell: sh -c "exec \"\$0\"" "path". The rules write
// its % as %%, which is sound, but GLib's launchers check that the first word names a program
// before they turn %% back into %, and drop the launcher when it does not; sh always exists and
// runs the program as itself (even a path with an =, which env would take for a variable).
// Other paths stay the one quoted argument.
bool desktop_exec_quote(std::string_view program, std::string& exec_value);

struct DesktopEntry {
    std::string name;               // shown under the launcher
    std::string comment;            // its tooltip (left out when it repeats the name)
    std::string program;            // absolute path of the program to start
    std::string working_directory;  // Path= (empty: none)
    std::string icon;               // icon theme name or absolute file (empty: none)
    std::string categories;         // "Game;LogicGame;" (empty: none)
    std::string startup_wm_class;   // the window class the program's window bears (empty: none)
};

// The file's text; false when a field cannot be written (see desktop_exec_quote).
bool desktop_entry_text(const DesktopEntry& entry, std::string& text);

// Writes the entry to file, replacing an existing one whole. executable adds the run bits that
// desktops ask of launchers placed on the desktop before they start them.
bool desktop_entry_write(std::string_view file, const DesktopEntry& entry, bool executable);
