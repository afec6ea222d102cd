// The yardstick for the game's start-up: a bare Qt Widgets window of the game window's first
// size and place, and nothing else. With BARE_WINDOW_QUIT_AFTER_PAINT set it ends once its
// first paint is done, so that a whole-process timer sees start-up to first paint.
// With BARE_WINDOW_MENU set it also has a menu bar of four menus and a line of text at the
// bottom: what any window with menus pays for its first text, to tell that cost apart.
// Built as bare_window_game_libraries it loads the sound libraries the game loads at its first
// sound (the server's client library and ALSA) before its first paint and uses none of them:
// what loading them at start-up would cost.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#if defined(BARE_WINDOW_GAME_LIBRARIES)
#include <dlfcn.h>
#endif

namespace {

class BareWindow : public QWidget {
  public:
    bool quit_after_paint = false;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (painted_ || !quit_after_paint)
            return;
        painted_ = true;
        // After the paint event has returned, so that the frame reaches the screen.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

  private:
    bool painted_ = false;
};

void add_menu_and_text(QWidget& window) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar;
    for (const char* title : {"&Spiel", "&Optionen", "&Sprache", "&Hilfe"}) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(title));
        for (const char* item : {"&Neues Spiel\tF2", "&Pause\tF3", "&Beenden\tAlt+F4"})
            menu->addAction(QString::fromUtf8(item));
    }
    layout->setMenuBar(bar);
    auto* text = new QLabel("Punkte: 0");
    text->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    layout->addWidget(text);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.quit_after_paint = std::getenv("BARE_WINDOW_QUIT_AFTER_PAINT") != nullptr;
    window.setWindowTitle("Bare window");
#if defined(BARE_WINDOW_GAME_LIBRARIES)
    // The sound libraries loaded before the first paint, unused: what the game saves by loading
    // them at its first sound instead.
    dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
    dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
#endif
    if (std::getenv("BARE_WINDOW_MENU"))
        add_menu_and_text(window);
    window.resize(390, 466);
    window.move(10, 10);
    window.show();
    return QApplication::exec();
}
