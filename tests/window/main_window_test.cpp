// The real main window: first start, rectangle, title, language, About, help path, exit.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QEventLoop>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <gmock/gmock.h>

#include <QImage>
#include <QTest>
#include <QWindow>

#include "engine/engine_internal.h"
#include "platform/registry/registry.h"
#include "window/board_painter.h"
#include "window/layout.h"
#include "resources/ids.h"
#include "tests/window/window_fixture.h"
#include "engine/window_services.h"
#include "window/commands.h"
#include "window/help_and_about.h"

namespace {

// Drives the real main window with commands, direct writes to the game's state and window-state
// changes, then compares what the player sees with what is kept on disk. Commands go through
// dispatch_command, and the results are read from the title, the status parts, the menu, grabbed
// pixels, the registry and highs.kla. settings, game_state, board and main_window are globals
// shared with the game, so a test that writes to them directly must also trigger the refresh or
// repaint itself. Saved values such as the window rectangle are checked after the window has
// closed.
std::string registry_value(const char* name) {
    RegistryKey key;
    std::string value;
    if (registry_open_key(RegistryRoot::current_user, "Software\\Brimtide\\Kreisla97", key))
        registry_read_string(key, name, value);
    return value;
}

// The bar hangs on the window's layout, hence the cast. Separators are skipped, so the result
// holds just the captions in bar order.
std::vector<std::string> menu_titles() {
    std::vector<std::string> titles;
    auto* bar = qobject_cast<QMenuBar*>(static_cast<QVBoxLayout*>(main_window.window->layout())->menuBar());
    for (QAction* a : bar->actions())
        if (!a->isSeparator())
            titles.push_back(a->text().toStdString());
    return titles;
}

}  // namespace

using window_main_window = WindowTest;

TEST_F(window_main_window, FirstStartWithNoFiles) {
    const QRect outer = main_window.window->frameGeometry();
    // QRect takes a width and a height, while LastPos stores edges: 10 + 390 = 400 and 10 + 466 =
    // 476, the last two numbers expected below.
    EXPECT_EQ(outer, QRect(10, 10, 390, 466));
    EXPECT_EQ(title(), "Kreisla '97");
    EXPECT_EQ(part(0), "Punkte:");
    EXPECT_EQ(part(1), "Bonus:");
    // The first next piece: three red balls before any game.
    EXPECT_EQ(game_state.next_piece.first, 1);
    EXPECT_EQ(game_state.next_piece.last, 1);

    close();
    EXPECT_TRUE(main_window.destroyed);
    EXPECT_EQ(registry_value("LastPos"), "00010,00010,00400,00476");
    EXPECT_EQ(read_bytes(home.work / "highs.kla").size(), 550u);
    // Closing empties the board, so cells can only be inspected before close().
    EXPECT_TRUE(board.blocks.empty());
}

TEST_F(window_main_window, RectangleTrackedOnlyInTheNormalState) {
    main_window.window->move(40, 50);
    main_window.window->resize(500, 420);
    QApplication::processEvents();
    // resize() sets the size without the window frame, so the outer rectangle is measured here,
    // before the state changes, not derived from 500 x 420.
    const QRect normal = main_window.window->frameGeometry();
    main_window.window->showMaximized();
    QApplication::processEvents();
    main_window.window->showMinimized();
    QApplication::processEvents();
    close();
    char expected[64];
    // The right and bottom edges are position plus size. QRect::right() would be one less: for a
    // left edge of 40 and a width of 500 it gives 539, not 540.
    std::snprintf(expected, sizeof expected, "%05d,%05d,%05d,%05d", normal.left(), normal.top(),
                  normal.left() + normal.width(), normal.top() + normal.height());
    EXPECT_EQ(registry_value("LastPos"), expected);
    EXPECT_EQ(normal.topLeft(), QPoint(40, 50));
}

TEST_F(window_main_window, MaximiseAndRestoreByTheManagerKeepTheNormalRectangle) {
    QWidget* w = main_window.window;
    w->setGeometry(40, 50, 500, 420);
    QTest::qWait(700);  // the player's rectangle, standing for a while
    const QRect normal = w->frameGeometry();
    // Several cycles, because a rectangle that shifts a little with each restore would add up.
    for (int cycle = 0; cycle < 3; ++cycle) {
        // As a window manager does it: the new size first, the widget learns of the state afterwards.
        w->windowHandle()->setWindowStates(Qt::WindowMaximized);
        QTest::qWait(50);
        ASSERT_TRUE(w->isMaximized());
        w->windowHandle()->setWindowStates(Qt::WindowNoState);
        QTest::qWait(50);
        EXPECT_EQ(w->frameGeometry(), normal) << "cycle " << cycle;
        const WindowRect& r = settings.window_rect;
        EXPECT_EQ(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), normal) << "cycle " << cycle;
    }
    // The window is closed while still maximised; the saved rectangle must nevertheless be the
    // normal one.
    w->windowHandle()->setWindowStates(Qt::WindowMaximized);
    QTest::qWait(50);
    close();
    char expected[64];
    std::snprintf(expected, sizeof expected, "%05d,%05d,%05d,%05d", normal.left(), normal.top(),
                  normal.left() + normal.width(), normal.top() + normal.height());
    EXPECT_EQ(registry_value("LastPos"), expected);
}

TEST_F(window_main_window, TitleShowsTheNextHighscore) {
    dispatch_command(IDM_NEW_GAME);
    // The literal is split because a hex escape swallows every hex digit that follows, and the "c"
    // of "chster" is one.
    EXPECT_EQ(title(), "Kreisla '97 (N\xC3\xA4" "chster Highscore: 10)");
    EXPECT_EQ(part(0), "Punkte: 0");
    // The title shows the lowest entry that is not below the score: 500 leads to 610, and 410
    // matches its own entry. Above the whole table the top entry, 1810, stays; below it, even for
    // a negative score, the lowest, 10, is shown.
    for (auto [score, next] : {std::pair{500, 610}, std::pair{410, 410}, std::pair{5000, 1810}, std::pair{-3, 10}}) {
        game_state.score = score;
        show_title();
        // The colon and space anchor the number, so an expected 10 is not satisfied by a title
        // ending in 610.
        EXPECT_THAT(title(), testing::EndsWith(": " + std::to_string(next) + ")")) << score;
    }
}

TEST_F(window_main_window, LanguageTwiceEndsAsItBegan) {
    dispatch_command(IDM_LANGUAGE);
    EXPECT_EQ(settings.german, 0);
    // The choice is in the registry as soon as the command returns, without waiting for the exit.
    EXPECT_EQ(registry_value("Language"), "English");
    EXPECT_THAT(menu_titles(), testing::ElementsAre("&Game", "&Options", "&?"));
    EXPECT_EQ(part(0), "Score: 0");  // before any game: the label gains the number
    EXPECT_EQ(title(), "Whirlytiles '97 (Next Highscore: 10)");
    dispatch_command(IDM_LANGUAGE);
    EXPECT_EQ(settings.german, 1);
    EXPECT_EQ(registry_value("Language"), "Deutsch");
    EXPECT_THAT(menu_titles(), testing::ElementsAre("&Spiel", "&Einstellungen", "&?"));
    EXPECT_EQ(part(0), "Punkte: 0");
    EXPECT_EQ(title(), "Kreisla '97 (N\xC3\xA4" "chster Highscore: 10)");
}

TEST_F(window_main_window, AboutPausesAroundItself) {
    struct Case {
        bool start_game, paused_before;
        const char* part_after;
    };
    // The last row starts no game of its own: it goes on with the one from the row before, which
    // was resumed at the end of that pass.
    for (const Case& c : {Case{true, false, "Punkte: 0"}, Case{true, true, "PAUSE ..."}, Case{false, false, "Punkte: 0"}}) {
        if (c.start_game)
            dispatch_command(IDM_NEW_GAME);
        if (c.paused_before)
            dispatch_command(IDM_PAUSE);
        std::string during;
        bool paused_during = false;
        // The handler has to be in place before the command, which does not return until the box
        // is closed. It samples the state from inside the box's nested loop.
        check_modal("the About box", [&](QWidget*) {
            during = part(0);
            paused_during = game_state.paused;
        });
        dispatch_command(IDM_ABOUT);
        EXPECT_EQ(during, "PAUSE ...");
        EXPECT_TRUE(paused_during);
        // The box may undo only its own pause; a game the player had paused stays paused.
        EXPECT_EQ(game_state.paused, c.paused_before);
        EXPECT_EQ(part(0), c.part_after);
        // The pause command toggles, so this resumes the game for the next row.
        if (c.paused_before)
            dispatch_command(IDM_PAUSE);
    }
}

TEST_F(window_main_window, HelpPathFollowsTheLanguage) {
    const std::string data_path = settings.data_path;
    settings.data_path = "/games/k";
    EXPECT_EQ(help_file_path(), "/games/k/Kreisla.hlp");
    settings.german = 0;
    // With a trailing slash this time: the path must get exactly one separator either way.
    settings.data_path = "/games/k/";
    EXPECT_EQ(help_file_path(), "/games/k/Whirlytiles.hlp");
    settings.data_path = data_path;
}

TEST_F(window_main_window, ExitStopsTheTimerAndSavesEverything) {
    dispatch_command(IDM_NEW_GAME);
    // Makes sure a timer is running, or the zero after the exit would prove nothing.
    EXPECT_NE(main_window.timer_id, 0);
    dispatch_command(IDM_EXIT);
    EXPECT_EQ(main_window.timer_id, 0);
    EXPECT_TRUE(main_window.destroyed);
    EXPECT_FALSE(registry_value("LastPos").empty());
    EXPECT_EQ(read_bytes(home.work / "highs.kla").size(), 550u);
}

TEST_F(window_main_window, OutOfMemoryInALandingEndsInTheNormalShutDown) {
    dispatch_command(IDM_NEW_GAME);
    std::fill(board.blocks.begin(), board.blocks.end(), 0);
    std::fill(board.mutants.begin(), board.mutants.end(), 0);
    board.blocks[0] = 1;
    board.mutants[0] = 1;
    const int n = board.n;
    // A bar at the right edge that lands at once and completes a group of four.
    game_state.flying = true;
    game_state.piece = {n - 2, 5, Direction::right};
    for (int x = n - 3; x < n; ++x)
        board.blocks[static_cast<std::size_t>(5 * n + x)] = 2;
    // The fourth ball lies directly below the bar's left end. With n = 21 the bar fills indices
    // 123 to 125 and this one is 144, one row further on.
    board.blocks[static_cast<std::size_t>(6 * n + n - 3)] = 2;
    // Makes the first slide list of the landing fail. The hook is global, so it is set back to -1
    // right after the tick to keep later landings unaffected.
    engine_testing::slide_lists_before_failure = 0;
    std::string shown;
    check_modal("the error box", [&](QWidget* box) { shown = box->windowTitle().toStdString(); });
    tick();
    engine_testing::slide_lists_before_failure = -1;
    EXPECT_EQ(shown, "Ein Fehler trat auf !");
    EXPECT_TRUE(main_window.destroyed);
    EXPECT_TRUE(game_state.busy);  // no later tick runs
    EXPECT_EQ(registry_value("LastPos"), "00010,00010,00400,00476");
    EXPECT_EQ(read_bytes(home.work / "highs.kla").size(), 550u);
}

TEST_F(window_main_window, PaintedBoardHasItsBorderWhiteCellsAndBlocks) {
    dispatch_command(IDM_NEW_GAME);
    std::fill(board.blocks.begin(), board.blocks.end(), 0);
    std::fill(board.mutants.begin(), board.mutants.end(), 0);
    board.blocks[0] = 2;  // a red cube in cell (0, 0)
    // The cells were written behind the window's back, so the repaint must be requested
    // explicitly.
    invalidate_board(true);
    repaint_now();
    const QImage shot = main_window.client->grab().toImage();
    const BoardLayout& l = board_layout;
    ASSERT_GT(l.cell, 1);
    auto at = [&](int x, int y) { return shot.pixelColor(x, y); };
    EXPECT_EQ(at(l.origin_x - 1, l.origin_y + 30), QColor(Qt::black));  // the border
    EXPECT_EQ(at(l.origin_x - 3, l.origin_y + 30), QColor(192, 192, 192));  // the background
    // The middle of cell (1, 0). With a cell of 17 and an origin of (11, 20) that is pixel (36,
    // 28).
    EXPECT_EQ(at(l.origin_x + l.cell + l.cell / 2, l.origin_y + l.cell / 2), QColor(Qt::white));  // empty
    EXPECT_EQ(at(l.origin_x + 3, l.origin_y + l.cell - 5), QColor(255, 0, 0));  // the cube's front
    EXPECT_EQ(at(l.origin_x + l.cell - 1, l.origin_y + 3), QColor(Qt::white));  // its white line
}

// Pause and minimise hold the game's timer still: no tick reaches the window until the game is
// resumed, at the level's period.
TEST_F(window_main_window, PauseAndMinimiseStopTheTimer) {
    struct TimerCounter : QObject {
        int ticks = 0;
        // Returning false lets the event go on to the window, so counting does not stop the game's
        // ticks.
        bool eventFilter(QObject*, QEvent* event) override {
            ticks += event->type() == QEvent::Timer;
            return false;
        }
    } counter;
    main_window.window->installEventFilter(&counter);
    const auto pump = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // Set before the new game, which starts the timer. The 700 ms waits below then span two
    // periods, so a count of zero shows that the timer really stands still.
    settings.speed = 3;  // a tick every 300 ms
    dispatch_command(IDM_NEW_GAME);
    ASSERT_NE(main_window.timer_id, 0);

    for (bool minimise : {false, true}) {
        if (minimise)
            main_window.window->showMinimized();
        else
            dispatch_command(IDM_PAUSE);
        ASSERT_TRUE(game_state.paused) << minimise;
        EXPECT_EQ(main_window.timer_id, 0) << minimise;
        counter.ticks = 0;
        pump(700);
        EXPECT_EQ(counter.ticks, 0) << minimise;
        if (minimise)
            main_window.window->showNormal();
        // Restoring the window does not resume the game, so both passes need the pause command
        // here.
        dispatch_command(IDM_PAUSE);
        EXPECT_FALSE(game_state.paused);
        EXPECT_NE(main_window.timer_id, 0) << minimise;
        counter.ticks = 0;
        pump(700);
        // Two ticks would fit into the wait; asking for one leaves room for a slow machine.
        EXPECT_GE(counter.ticks, 1) << minimise;
    }
    main_window.window->removeEventFilter(&counter);
}
