// The open-file dialog on Qt's own file dialog: classic filters, default extension and locale.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/open_file_dialog.h"
#include "platform/windows/window_focus.h"
#include "platform/files/text_utf8.h"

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

namespace {

// "*.*" hides the files without a dot on Linux; every file is meant. The label keeps "(*.*)".
void apply_name_filter(QFileDialog& dialog, const OpenFileRequest& request, const QString& label) {
    for (const FileFilter& filter : request.filters)
        if (qs(filter.label) == label && filter.pattern == "*.*")
            if (auto* model = dialog.findChild<QFileSystemModel*>())
                model->setNameFilters({QStringLiteral("*")});
}

// A name typed without an extension that names no file gets the default one. (The file dialog's
// own default suffix would also turn an existing "name" into "name.kla".)
QString with_default_extension(const QString& path, const std::string& extension) {
    const QFileInfo info(path);
    if (extension.empty() || info.exists() || info.fileName().contains(u'.'))
        return path;
    return path + u'.' + qs(extension);
}

// The file list formats sizes and dates in the system's locale, whatever the program's language:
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

}  // namespace

bool ask_open_file_name(QWidget* owner, const OpenFileRequest& request, std::string& path) {
    // The file types come from the default locale: it follows the dialog's locale while the
    // dialog is open, as Qt's own buttons do.
    const QLocale locale(qs(request.locale));
    const QLocale previous_default;
    QLocale::setDefault(locale);
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(locale);
    dialog.setProxyModel(new LocalisedFileList(locale, &dialog));
    size_columns_to_content(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that names no file is handed on: the caller decides what that means.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(qs(request.directory));
    QStringList labels;
    for (const FileFilter& filter : request.filters)
        labels << qs(filter.label);
    dialog.setNameFilters(labels);
    if (!labels.isEmpty())
        dialog.selectNameFilter(labels.first());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &request](const QString& label) { apply_name_filter(dialog, request, label); });
    apply_name_filter(dialog, request, dialog.selectedNameFilter());
    // The name field starts with the pattern of the first filter, as the classic dialog's does.
    if (!request.filters.empty())
        dialog.selectFile(qs(request.filters.front().pattern));
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QLocale::setDefault(previous_default);
    if (owner)
        give_keyboard_to(owner);
    if (!chosen)
        return false;
    path = QFile::encodeName(with_default_extension(dialog.selectedFiles().first(), request.default_extension)).toStdString();
    return true;
}
