// Qt's own dialogs and buttons in the game's language.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "records/settings.h"

void apply_qt_language() {
    static QTranslator* german = nullptr;
    if (german) {
        QCoreApplication::removeTranslator(german);
        delete german;
        german = nullptr;
    }
    if (!settings.german)
        return;
    german = new QTranslator;
    // Without the translations installed the buttons simply stay English.
    if (german->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(german);
}
