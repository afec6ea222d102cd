#pragma once
// Importing another highscore file into the table: each of its rows that beats a row of the
// table enters it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

class QWidget;

// Enters the rows of a file in the highscore format, in file order, through insert_result.
// False, and nothing changes, when the path is not a regular file that can be opened.
bool import_highscore_file(const std::string& path);

// Asks for a file with the open-file dialog, owned by owner, and imports it. False when the
// player cancelled or the file could not be opened.
bool import_highscores(QWidget* owner);
