// The import of the table dialog: the open-file dialog and the reading of the chosen file.
#include "records/highscore_import.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

#include "records/highscores.h"

namespace {

const QString highscore_filter = QStringLiteral("Highscore-Files (*.kla)");
const QString all_files_filter = QStringLiteral("Alle Dateien (*.*)");

// "*.*" hides the files without a dot on Linux; every file is meant. The label keeps "(*.*)".
void apply_name_filter(QFileDialog& dialog, const QString& filter) {
    if (filter != all_files_filter)
        return;
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        model->setNameFilters({QStringLiteral("*")});
}

// The default extension: a name typed without one that names no file gets ".kla". (The file
// dialog's own default suffix would also turn an existing "name" into "name.kla".)
QString with_default_extension(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() || info.fileName().contains(u'.'))
        return path;
    return path + QStringLiteral(".kla");
}

}  // namespace

bool import_highscore_file(const std::string& path) {
    std::vector<HighscoreEntry> entries;
    if (!read_highscore_file(path, entries))
        return false;
    for (const HighscoreEntry& entry : entries)
        insert_result(std::string_view(entry.name.data(), highscore_name_length), entry.score, entry.level);
    return true;
}

bool import_highscores(QWidget* owner) {
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that names no file is handed on; reading it then does nothing, as a cancel would.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(QDir::currentPath());
    dialog.setNameFilters({highscore_filter, all_files_filter});
    dialog.selectNameFilter(highscore_filter);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { apply_name_filter(dialog, filter); });
    apply_name_filter(dialog, dialog.selectedNameFilter());
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (owner)
        owner->activateWindow();
    if (!chosen)
        return false;
    return import_highscore_file(with_default_extension(dialog.selectedFiles().first()).toStdString());
}
