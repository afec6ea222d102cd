// The setup program of Kreisla '97 / Whirlytiles '97: installs the game from its distribution's
// directory (its own, or the one it is started in), or updates or removes an installation. It
// reads no command line.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/display_check.h"
#include "platform/session/file_size_limit.h"
#include "platform/drawing/gdi.h"
#include "platform/registry/registry.h"
#include "platform/session/standard_streams.h"
#include "setup/setup_flow.h"
#include "setup/setup_icon.h"
#include "setup/setup_registry.h"
#include "setup/version_info.h"

#include <QApplication>
#include <QIcon>
#include <QString>

int main(int argc, char** argv) {
    // Before anything opens a file: the display connection must not become standard output.
    fill_closed_standard_streams();
    take_file_size_limit_as_write_error();
    // Without a display Qt would abort with a core dump; on one it cannot draw on, crash later.
    if (!prepare_display())
        return 1;
    QApplication app(argc, argv);
    if (!display_usable())
        return 1;
    QApplication::setApplicationName(QString::fromUtf8(setup_internal_name));
    QApplication::setApplicationVersion(QString::fromUtf8(setup_file_version));
    QApplication::setOrganizationName(QString::fromUtf8(setup_company_name));
    QIcon icon;
    for (const QString& file : QString::fromUtf8(setup_icon_files).split(u'|'))
        icon.addFile(file);
    QApplication::setWindowIcon(icon);
    QApplication::setPalette(classic_palette());
    registry_set_folder(store_folder);
    // The dialogs end the program; no window is left for the event loop.
    return run_setup();
}
