// Tells the packaged copy of the game from a player's own: the packaged one is known to desktops
// by its reverse-DNS id and reads the installed help (where its files live, records/data_home
// says). A copy the setup installed keeps its installed name as class and app id (the setup
// writes StartupWMClass to the same name).
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/program_identity.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>

#include "platform/files/file_system.h"
#include "records/settings.h"

#ifndef KREISLA_PACKAGED_PROGRAM
#define KREISLA_PACKAGED_PROGRAM "/usr/local/games/kreisla"
#endif
#ifndef KREISLA_PACKAGED_DATA
#define KREISLA_PACKAGED_DATA "/usr/local/share/games/kreisla"
#endif

std::string program_class_name(const std::string& file_name, bool german) {
    // Only the stem counts: "Kreisla", "Kreisla.exe" and "KREISLA.EXE" are the same game.
    const QString name = QString::fromStdString(file_name);
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    if (stem.compare(QStringLiteral("Kreisla"), Qt::CaseInsensitive) == 0)
        return "Kreisla";
    if (stem.compare(QStringLiteral("Whirlytiles"), Qt::CaseInsensitive) == 0)
        return "Whirlytiles";
    return german ? "Kreisla" : "Whirlytiles";
}

bool is_packaged_program(const std::string& running_program, const std::string& packaged_program) {
    // The running path comes from /proc/self/exe, links resolved; the installed path is resolved
    // too, so that a linked /usr/games still counts. A packaged program that is not there (a
    // build tree) resolves to nothing and matches nothing.
    const QString installed = QFileInfo(QString::fromStdString(packaged_program)).canonicalFilePath();
    const QString running = QFileInfo(QString::fromStdString(running_program)).canonicalFilePath();
    return !installed.isEmpty() && running == installed;
}

bool packaged_copy() {
    static const bool packaged =
        is_packaged_program(QCoreApplication::applicationFilePath().toStdString(), KREISLA_PACKAGED_PROGRAM);
    return packaged;
}

void apply_program_identity() {
    QString name = QString::fromLatin1(packaged_app_id);
    if (!packaged_copy()) {
        const std::string file = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
        name = QString::fromStdString(program_class_name(file, settings.german != 0));
    }
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(name);
}

std::string help_file_in(const std::string& own, const std::string& name, bool packaged,
                         const std::string& installed_dir) {
    if (!packaged || (!own.empty() && file_exists(own)))
        return own;
    return file_join(installed_dir, name);
}

std::string packaged_help_directory() { return KREISLA_PACKAGED_DATA; }
