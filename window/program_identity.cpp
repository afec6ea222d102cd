// The game's class and app id follow the name it was installed under, so a dock matches the
// window to its launcher (the setup writes StartupWMClass to the same name).
#include "window/program_identity.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include "records/settings.h"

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

void apply_program_identity() {
    const std::string file = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    const QString name = QString::fromStdString(program_class_name(file, settings.german != 0));
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(name);
}
