// The main window as a player meets it on a desktop: the board after the options dialog, the
// menu bar's keyboard ring, icons and minimum size, the keyboard after the help, pausing when
// minimised, and the name the desktop knows the game by.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include "engine/engine.h"
#include "engine/window_services.h"
#include "platform/registry/registry.h"
#include "platform/drawing/status_bar.h"
#include "resources/ids.h"
#include "tests/support/modal.h"
#include "tests/window/window_fixture.h"
#include "window/commands.h"
#include "window/game_window.h"
#include "window/layout.h"
#include "window/program_identity.h"

namespace {

QMenuBar* menu_bar() {
    return qobject_cast<QMenuBar*>(static_cast<QVBoxLayout*>(main_window.window->layout())->menuBar());
}

void wait(int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
}

}  // namespace

using window_desktop = WindowTest;

TEST_F(window_desktop, DifficultyLaysTheBoardOutForTheNewSize) {
    for (int size : {41, 13}) {
        SCOPED_TRACE(size);
        on_modal("the Difficulty dialog", [size](QWidget* dialog) {
            control_at<QSlider>(dialog, 65, 5, 110, 30)->setValue(size);  // the board size
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == "&OK")
                    b->click();
        });
        dispatch_command(IDM_OPTIONS);
        ASSERT_EQ(board.n, size);
        QWidget* client = main_window.client;
        const BoardLayout expected = layout_for(client->width(), client->height(), size);
        EXPECT_EQ(board_layout.cell, expected.cell);
        EXPECT_EQ(board_layout.origin_x, expected.origin_x);
        repaint_now();
        // The border's bottom right corner lies where the new layout puts it, inside the window.
        const QImage shot = client->grab().toImage();
        ASSERT_LT(expected.right, shot.width());
        EXPECT_EQ(shot.pixelColor(expected.right - 1, expected.bottom - 1), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(expected.right - 3, expected.bottom - 3), QColor(Qt::white));
    }
}

TEST_F(window_desktop, MenuBarIsOneKeyboardRingWithHelpAtTheRightEnd) {
    QMenuBar* bar = menu_bar();
    main_window.window->activateWindow();
    wait(50);
    QTest::keyClick(main_window.window, Qt::Key_S, Qt::AltModifier);
    wait(50);
    std::vector<std::string> ring;
    for (int i = 0; i < 4; ++i) {
        ring.push_back(bar->activeAction() ? bar->activeAction()->text().toStdString() : "");
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : bar, Qt::Key_Right);
        wait(30);
    }
    EXPECT_EQ(ring, (std::vector<std::string>{"&Spiel", "&Einstellungen", "&?", "&Spiel"}));

    QAction* help = bar->actions().back();
    EXPECT_EQ(help->text(), "&?");
    EXPECT_GE(bar->actionGeometry(help).right(), bar->width() - 8) << "at the right end";
    // Its pop-up opens inside the screen.
    QTest::keyClick(main_window.window, Qt::Key_Escape);
    wait(30);
    bar->setActiveAction(help);
    wait(50);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(main_window.window->screen()->availableGeometry().contains(popup->geometry()));
    popup->close();
}

TEST_F(window_desktop, IconsAndMinimumSize) {
    const QList<QSize> sizes = main_window.window->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));

    // Shrunk as far as it goes with the largest board: cells still drawable, every status part
    // wide enough for its text or the 84-pixel preview.
    settings.dimensions = 41;
    main_window.window->resize(80, 40);
    wait(30);
    compute_layout(main_window.client->width(), main_window.client->height());
    EXPECT_GE(board_layout.cell, 5);
    EXPECT_GE(board_layout.origin_y, 0);
    for (int part = 0; part < 3; ++part)
        EXPECT_GE(status_part_rect(*game_status_bar(), part).width(), 86) << part;
}

TEST_F(window_desktop, KeyboardComesBackWhenTheHelpCloses) {
    dispatch_command(IDM_HELP);
    wait(50);
    QWidget* help = QApplication::activeWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help, main_window.window);
    help->close();
    wait(50);
    EXPECT_EQ(QApplication::activeWindow(), main_window.window);
}

TEST_F(window_desktop, MinimisingPausesARunningGame) {
    struct Case {
        const char* what;
        bool start, paused_before, paused_after;
    };
    for (const Case& c : {Case{"running", true, false, true}, Case{"paused", true, true, true},
                          Case{"no game", false, false, false}}) {
        SCOPED_TRACE(c.what);
        if (c.start)
            dispatch_command(IDM_NEW_GAME);
        if (c.paused_before)
            dispatch_command(IDM_PAUSE);
        main_window.window->showMinimized();
        wait(30);
        EXPECT_EQ(game_state.paused, c.paused_after);
        main_window.window->showNormal();
        wait(30);
        EXPECT_EQ(game_state.paused, c.paused_after) << "restoring leaves the pause as it is";
        stop_game();
        game_state.paused = false;
    }
}

// Starts and exits with the window untouched keep "LastPos" as it was. Where the platform hides
// window positions (Wayland; tests/e2e runs this test there too) only the size is the window's:
// the stored position is kept, never the 0, 0 that such a platform reports.
TEST_F(window_desktop, StartsAndExitsKeepTheSavedRectangle) {
    const bool position_known = platform_knows_window_position();
    for (const char* saved : {"00010,00010,00400,00476", "00100,00120,00600,00620"}) {
        SCOPED_TRACE(saved);
        close();
        delete main_window.window;
        main_window = MainWindow{};
        {
            RegistryKey key;
            ASSERT_TRUE(registry_open_key(RegistryRoot::current_user, "Software\\Brimtide\\Kreisla97", key));
            ASSERT_TRUE(registry_write_string(key, "LastPos", saved));
        }
        for (int start = 0; start < 2; ++start) {
            read_settings();
            ASSERT_TRUE(create_main_window());
            show_main_window();
            wait(200);
            const WindowRect& r = settings.window_rect;
            const QRect outer = main_window.window->frameGeometry();
            EXPECT_EQ(outer.size(), QSize(r.right - r.left, r.bottom - r.top));
            if (position_known) {
                EXPECT_EQ(outer.topLeft(), QPoint(r.left, r.top));
            }
            close();
            delete main_window.window;
            main_window = MainWindow{};
            RegistryKey key;
            std::string stored;
            ASSERT_TRUE(registry_open_key(RegistryRoot::current_user, "Software\\Brimtide\\Kreisla97", key));
            ASSERT_TRUE(registry_read_string(key, "LastPos", stored));
            EXPECT_EQ(stored, saved) << "start " << start;
        }
    }
    read_settings();
    ASSERT_TRUE(create_main_window());  // for the fixture's own shut-down
    show_main_window();
}

TEST_F(window_desktop, DesktopKnowsTheGameByItsName) {
    // The test program has neither installed name: the language decides.
    EXPECT_EQ(QGuiApplication::desktopFileName(), "Kreisla");
    EXPECT_EQ(QCoreApplication::applicationName(), "Kreisla");
}

TEST(window_program_identity, ClassFollowsTheInstalledName) {
    struct Case {
        const char* file;
        bool german;
        const char* name;
    };
    // The stem before the first dot names the class in any case; a copy without an extension
    // (as the setup installs it) counts too. Anything else goes by the language.
    for (const Case& c : {Case{"Kreisla.exe", false, "Kreisla"}, Case{"KREISLA.EXE", false, "Kreisla"},
                          Case{"kreisla", false, "Kreisla"}, Case{"Kreisla.exe.bak", false, "Kreisla"},
                          Case{"Whirlytiles", true, "Whirlytiles"}, Case{"whirlytiles.exe", true, "Whirlytiles"},
                          Case{"Kreislax", false, "Whirlytiles"}, Case{"Whirly.exe", true, "Kreisla"},
                          Case{".kreisla", true, "Kreisla"}, Case{".kreisla", false, "Whirlytiles"},
                          Case{"", false, "Whirlytiles"}, Case{"", true, "Kreisla"}})
        EXPECT_EQ(program_class_name(c.file, c.german), c.name) << c.file;
}
