// Where the game's start-up time goes: the program's own start-up steps, in the order the game
// runs them, each with the time since the process was started (the program starts itself again
// through exec, so that loading and linking the libraries is counted as in a real start).
// Then the event loop runs until the client area's first paint has reached the screen.
// Run it in an X server; it keeps its files in a home directory of its own.
//
// Usage: window_startup_steps [--bare | --bare-menu]
//   --bare       a plain QWidget instead of the game's window
//   --bare-menu  a plain QWidget with a menu bar of four menus and a line of text below, the
//                least any window with menus pays for its first text
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "platform/drawing/gdi.h"
#include "platform/registry/registry.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "records/settings_keys.h"
#include "records/settings_store.h"
#include "tests/support/temp_home.h"
#include "window/creation.h"
#include "window/game_window.h"
#include "window/main_window.h"
#include "window/translation.h"

namespace {

long long now_ns() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

long long t0 = 0;
long long last = 0;
bool bare_program = false;

void mark(const char* step) {
    const long long t = now_ns();
    std::printf("%8.2f ms  %+8.2f ms  %s\n", static_cast<double>(t - t0) / 1e6, static_cast<double>(t - last) / 1e6,
                step);
    last = t;
}

// Marks the first paint of a widget and its arrival on screen (the flush after it).
class FirstPaint : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            mark("first paint event of the client area");
            // After the paint event the frame is flushed to the server; the next turn of the loop
            // finds it there. The game's own turn after its first paint comes next: a first
            // start's store writes.
            QTimer::singleShot(0, [] {
                mark("event loop after the first paint (frame sent)");
                if (!bare_program)
                    QTimer::singleShot(0, [] {
                        mark("after the first paint: the store's defaults written");
                        read_settings_deferring_defaults();
                        mark("read_settings_deferring_defaults again (what a later start costs)");
                    });
            });
            QTimer::singleShot(200, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("WINDOW_STARTUP_STEPS_T0")) {
        setenv("WINDOW_STARTUP_STEPS_T0", std::to_string(now_ns()).c_str(), 1);
        execv("/proc/self/exe", argv);
        return 127;
    }
    t0 = std::atoll(std::getenv("WINDOW_STARTUP_STEPS_T0"));
    last = t0;
    const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
    const bool bare_menu = argc > 1 && std::strcmp(argv[1], "--bare-menu") == 0;
    bare_program = bare || bare_menu;
    mark("main: exec, loading and linking, static constructors");

    TempHome home;
    last = now_ns();  // the home directory is the bench's, not the game's
    QApplication app(argc, argv);
    mark("QApplication");
    FirstPaint first;
    if (bare_menu) {
        auto* w = new QWidget;
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QMenuBar;
        for (const char* title : {"&Spiel", "&Optionen", "&Sprache", "&Hilfe"}) {
            QMenu* menu = bar->addMenu(QString::fromUtf8(title));
            for (const char* item : {"&Neues Spiel\tF2", "&Pause\tF3", "&Beenden\tAlt+F4"})
                menu->addAction(QString::fromUtf8(item));
        }
        layout->setMenuBar(bar);
        auto* client = new QLabel("Punkte: 0");
        client->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
        layout->addWidget(client);
        w->installEventFilter(&first);
        w->resize(390, 466);
        w->move(10, 10);
        w->show();
        mark("bare widget with menu bar and text shown");
        const int rc = QApplication::exec();
        delete w;
        return rc;
    }
    if (bare) {
        auto* w = new QWidget;
        w->installEventFilter(&first);
        w->resize(390, 466);
        w->move(10, 10);
        w->show();
        mark("bare widget shown");
        const int rc = QApplication::exec();
        delete w;
        return rc;
    }

    QApplication::setApplicationName("Kreisla");
    QApplication::setApplicationVersion("1.00");
    QApplication::setPalette(classic_palette());
    mark("application name and palette");
    QApplication::setFont(classic_font("MS Sans Serif", 8));
    mark("application font");
    registry_set_folder(settings_keys::store_folder);
    read_settings_deferring_defaults();
    mark("read_settings_deferring_defaults (a first start: the defaults wait for the first paint)");
    load_highscores();
    mark("load_highscores");
    apply_qt_language();
    mark("apply_qt_language");
    {
        // The window's icon is the first image the program reads: the image format plugins are
        // looked for and loaded then. Timed apart here; the window then finds them loaded.
        const QIcon icon(":/icons/main32.png");
        icon.pixmap(32, 32);
    }
    mark("the first image read (window icon): image format plugins");
    if (!create_main_window() || main_window.destroyed)
        return 1;
    mark("create_main_window");
    main_window.client->installEventFilter(&first);
    show_main_window();
    mark("show_main_window");
    const int rc = QApplication::exec();
    delete main_window.window;
    return rc;
}
