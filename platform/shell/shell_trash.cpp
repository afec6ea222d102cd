// Moving a file to the user's freedesktop trash.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell/shell_trash.h"

#include "platform/files/file_system.h"
#include "platform/shell/shell_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

bool shell_move_to_trash(std::string_view path) {
    if (!file_exists(path))
        return false;
    // Qt 6.4 reports success but drops the file into ./files/ of the working directory when the
    // data home does not exist yet, so make sure it does, and check where the file went.
    const std::string data_home = shell_data_home();
    if (data_home.empty() || !QDir().mkpath(QFile::decodeName(data_home.c_str())))
        return false;
    const QString name = QFile::decodeName(std::string(path).c_str());
    QString in_trash;
    if (!QFile::moveToTrash(name, &in_trash))
        return false;
    if (QFileInfo(in_trash).isAbsolute())
        return true;
    // It went somewhere relative: put it back rather than lose it there.
    QFile::rename(QFileInfo(in_trash).absoluteFilePath(), name);
    return false;
}
