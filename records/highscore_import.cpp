// The import of the table dialog: the open-file dialog and the reading of the chosen file.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/highscore_import.h"

#include <string_view>
#include <vector>

#include "platform/dialogs/open_file_dialog.h"
#include "platform/files/file_system.h"
#include "records/highscores.h"
#include "records/settings.h"

bool import_highscore_file(const std::string& path) {
    std::vector<HighscoreEntry> entries;
    if (!read_highscore_file(path, entries))
        return false;
    // A file from elsewhere may hold what no player could type: its control characters would
    // reach the table, the highscore file and every terminal that shows it.
    for (const HighscoreEntry& entry : entries)
        insert_result(enterable_name(std::string_view(entry.name.data(), highscore_name_length)), entry.score, entry.level);
    return true;
}

bool import_highscores(QWidget* owner) {
    const OpenFileRequest request{
        {{"Highscore-Files (*.kla)", "*.kla"}, {"Alle Dateien (*.*)", "*.*"}},
        "kla",
        file_current_directory(),
        settings.german ? "de_DE" : "en_US",
    };
    // A name that names no file is read as nothing, as a cancel would be.
    std::string path;
    return ask_open_file_name(owner, request, path) && import_highscore_file(path);
}
