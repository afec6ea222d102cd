// The import of the table dialog: the open-file dialog and the reading of the chosen file.
#include "records/highscore_import.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QVariant>

#include <string_view>
#include <vector>

#include "records/highscores.h"
#include "records/settings.h"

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

// The file list formats sizes and dates in the system's locale, whatever the game's language:
// these two columns are shown again in the dialog's own locale.
class LocalisedFileList : public QIdentityProxyModel {
  public:
    LocalisedFileList(const QLocale& locale, QObject* parent) : QIdentityProxyModel(parent), locale_(locale) {}

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != size_column && index.column() != date_column))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == date_column)
            return locale_.toString(files->lastModified(source), QLocale::ShortFormat);
        // Folders show no size.
        return files->isDir(source) ? QIdentityProxyModel::data(index, role) : locale_.formattedDataSize(files->size(source));
    }

  private:
    static constexpr int size_column = 1, date_column = 3;
    QLocale locale_;
};

// Sizes, types and dates are never cut short; the name takes the rest of the width.
void size_columns_to_content(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

QLocale game_locale() {
    return settings.german ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English, QLocale::UnitedStates);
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
    // The file types come from the default locale: it follows the game's language while the
    // dialog is open, as Qt's own buttons do.
    const QLocale locale = game_locale();
    const QLocale previous_default;
    QLocale::setDefault(locale);
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(locale);
    dialog.setProxyModel(new LocalisedFileList(locale, &dialog));
    size_columns_to_content(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that names no file is handed on; reading it then does nothing, as a cancel would.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(QDir::currentPath());
    dialog.setNameFilters({highscore_filter, all_files_filter});
    dialog.selectNameFilter(highscore_filter);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { apply_name_filter(dialog, filter); });
    apply_name_filter(dialog, dialog.selectedNameFilter());
    // The name field starts with the pattern of the first filter, as the classic dialog's does.
    dialog.selectFile(QStringLiteral("*.kla"));
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QLocale::setDefault(previous_default);
    if (owner)
        owner->activateWindow();
    if (!chosen)
        return false;
    return import_highscore_file(QFile::encodeName(with_default_extension(dialog.selectedFiles().first())).toStdString());
}
