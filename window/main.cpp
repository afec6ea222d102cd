// The game program: start-up, the message loop, and the exit code.
#include <QApplication>

#include "platform/gdi.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "window/main_window.h"
#include "window/translation.h"

int main(int argc, char** argv) {
    // The game repaints a few cells up to a thousand times a second. Under X, Qt's shared-memory
    // image transfer waits for the server whenever a frame overlaps the one before, which costs
    // the fastest timer a few percent of its ticks; plain transfers do not wait. A user's own
    // choice is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kreisla");
    QApplication::setApplicationVersion("1.00");
    QApplication::setPalette(classic_palette());
    QApplication::setFont(classic_font("MS Sans Serif", 8));

    read_settings();
    load_highscores();
    apply_qt_language();
    if (!create_main_window() || main_window.destroyed)
        return 0;  // it closed itself on the way; the shut-down has run
    show_main_window();
    if (main_window.destroyed)
        return 0;
    return QApplication::exec();
}
