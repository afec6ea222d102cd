// Where this copy of the game keeps its files: the answer the rest of the game asks for.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/data_home.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/file_system.h"
#include "platform/registry/registry.h"
#include "records/settings.h"
#include "records/settings_keys.h"

namespace {

GameCopy running_copy = GameCopy::own_folder;

// A directory the player owns, reached without a link: a folder another user planted (or a link
// to one) would hand that user the player's files, or show the player theirs.
bool players_own_directory(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

void settle_game_copy(GameCopy copy) {
    running_copy = copy;
    registry_set_folder(settings_store_folder(copy));
}

GameCopy game_copy() { return running_copy; }

const char* settings_store_folder(GameCopy copy) {
    return copy == GameCopy::packaged ? settings_keys::packaged_store_folder : settings_keys::store_folder;
}

std::string packaged_data_directory(const std::string& data_home) {
    if (data_home.empty() || data_home.front() != '/')
        return {};
    // Each missing level private to the player, as the data home's convention asks; levels that
    // are there keep the modes the player gave them.
    const QString target = QDir::cleanPath(QString::fromStdString(data_home) + QStringLiteral("/kreisla"));
    const QFileDevice::Permissions owner_only =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QString level;
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        level += QLatin1Char('/') + part;
        if (!QFileInfo(level).isDir() && !QDir().mkdir(level, owner_only))
            return {};
    }
    const std::string made = target.toStdString();
    return players_own_directory(made) ? made : std::string();
}

std::string data_file_path(std::string_view name) {
    // An empty data path is the root for a copy whose "DataPath" is "/"; the packaged copy's
    // directory is never the root, so there it means that it has none.
    if (running_copy == GameCopy::packaged && settings.data_path.empty())
        return {};
    return file_join(settings.data_path, name);
}
