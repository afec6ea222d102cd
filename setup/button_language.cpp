// The standard buttons of the setup's boxes in the setup's language.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/button_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void use_button_language(bool german) {
    static QTranslator translator;
    QCoreApplication::removeTranslator(&translator);
    if (german && translator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}
