#pragma once
// The open-file dialog: a file chosen by name, in a list filtered by patterns.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

class QWidget;

struct FileFilter {
    std::string label;    // shown, its patterns in brackets: "Highscore-Files (*.kla)"
    std::string pattern;  // "*.kla"; "*.*" is every file, with or without a dot
};

struct OpenFileRequest {
    std::vector<FileFilter> filters;  // the first is selected, and its pattern fills the name field
    std::string default_extension;    // added to a typed name without one that names no file
    std::string directory;            // where the list starts
    std::string locale;               // "de_DE", "en_US": the dialog's texts, sizes and dates
};

// Modal over owner (or the whole program without one); the owner is active again afterwards.
// The chosen path as bytes, which need not name an existing file; false when cancelled.
bool ask_open_file_name(QWidget* owner, const OpenFileRequest& request, std::string& path);
