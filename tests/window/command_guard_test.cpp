// A command chosen in the menu just before the engine opens one of its boxes must never run in
// that box's nested loop: it runs once after the engine's operation has returned.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "resources/ids.h"
#include "tests/window/window_fixture.h"

namespace {

enum class Box { level_completed, game_over };

// What the player could see change while a box is open.
struct Snapshot {
    bool german, paused, running, destroyed, other_window;
    int level;
    int modals_open;
    bool operator==(const Snapshot&) const = default;
};

int modals_open() {
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        open += w->isVisible() && w->isModal();
    return open;
}

bool other_window_open() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != main_window.window && !w->isModal() && !qobject_cast<QMenu*>(w))
            return true;
    return false;
}

Snapshot snapshot() {
    return {settings.german != 0, game_state.paused, game_state.running, main_window.destroyed,
            other_window_open(), game_state.level, modals_open()};
}

struct Seen {
    std::string title;
    Snapshot state;
};

// Closes every box and dialog as it comes, noting its caption and what the game looked like.
// The name dialog takes a name; the others are cancelled or, failing that, closed by their
// default button.
class ModalCloser {
  public:
    ModalCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start(10);
    }
    std::vector<Seen> seen;

  private:
    void step() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (modal != last_) {
            last_ = modal;
            seen.push_back({modal->windowTitle().toStdString(), snapshot()});
            if (auto* name = modal->findChild<QLineEdit*>())
                name->setText("Tester");
            else if (qobject_cast<QMessageBox*>(modal))
                modal->close();
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->isDefault()) {
                b->click();
                return;
            }
    }
    QTimer timer_;
    QPointer<QWidget> last_;
};

QAction* menu_action(int command) {
    auto* bar = qobject_cast<QMenuBar*>(static_cast<QVBoxLayout*>(main_window.window->layout())->menuBar());
    for (QMenu* menu : bar->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (a->data().toInt() == command)
                return a;
    return nullptr;
}

// A running game whose next tick lands its bar at the right edge, forming no group: the level is
// complete (no mutant left) or, with the centre taken, the game is over with a qualifying score.
void arrange_next_tick(Box box) {
    dispatch_command(IDM_NEW_GAME);
    std::fill(board.blocks.begin(), board.blocks.end(), 0);
    std::fill(board.mutants.begin(), board.mutants.end(), 0);
    const int n = board.n;
    game_state.flying = true;
    game_state.piece = {n - 2, 5, Direction::right};
    for (int x = n - 3, t = 1; x < n; ++x, ++t)
        board.blocks[static_cast<std::size_t>(5 * n + x)] = t;
    if (box == Box::level_completed) {
        game_state.mutant_count = 0;
        game_state.score = game_state.bonus = 0;  // a result that does not qualify
        return;
    }
    game_state.mutant_count = 1;
    game_state.score = 5000;
    const int c = n / 2;
    for (int y = c - 1; y <= c + 1; ++y)
        for (int x = c - 1; x <= c + 1; ++x)
            board.blocks[static_cast<std::size_t>(y * n + x)] = 4 + (x + y) % 3;
}

struct Case {
    const char* name;
    int command;
    // Boxes and dialogs the command opens when it runs after each box. End Game after a game
    // over shows its box but does not offer the result that was just entered once more.
    int own_modals_level, own_modals_game_over;
};

const Case cases[] = {
    {"new_game", IDM_NEW_GAME, 0, 0},     {"pause", IDM_PAUSE, 0, 0}, {"end_game", IDM_END_GAME, 1, 1},
    {"highscores", IDM_HIGHSCORES, 1, 1}, {"exit", IDM_EXIT, 0, 0},   {"about", IDM_ABOUT, 1, 1},
    {"difficulty", IDM_OPTIONS, 1, 1},    {"language", IDM_LANGUAGE, 0, 0}, {"help", IDM_HELP, 0, 0},
};

class CommandGuardTest : public WindowTest, public testing::WithParamInterface<std::tuple<Case, Box>> {};

}  // namespace

TEST_P(CommandGuardTest, QueuedCommandRunsOnceAfterTheEnginesBox) {
    const auto [c, box] = GetParam();
    arrange_next_tick(box);
    ModalCloser closer;
    QAction* action = menu_action(c.command);
    ASSERT_NE(action, nullptr);
    action->trigger();  // queued, as a click in the menu is
    QTimerEvent tick_event(main_window.timer_id);
    QCoreApplication::sendEvent(main_window.window, &tick_event);
    for (int i = 0; i < 30; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }

    // The engine's box came first, and nothing had changed while it was open.
    const bool level = box == Box::level_completed;
    ASSERT_FALSE(closer.seen.empty());
    EXPECT_EQ(closer.seen[0].title, level ? "Level geschafft !!!" : "Kreisla '97");
    const Snapshot during{true, false, level, false, false, level ? 1 : 0, 1};
    EXPECT_EQ(closer.seen[0].state, during) << "the command ran inside the box";

    // Then the command, once: the name dialog and the table of a game over come before it.
    const int engine_modals = level ? 1 : 3;
    const int own_modals = level ? c.own_modals_level : c.own_modals_game_over;
    EXPECT_EQ(closer.seen.size(), static_cast<std::size_t>(engine_modals + own_modals));
    const Snapshot after = snapshot();
    switch (c.command) {
    case IDM_NEW_GAME:
        EXPECT_TRUE(after.running);
        EXPECT_EQ(after.level, 0);
        break;
    case IDM_PAUSE: EXPECT_TRUE(after.paused); break;
    case IDM_END_GAME: EXPECT_FALSE(after.running); break;
    case IDM_EXIT:
        EXPECT_TRUE(after.destroyed);
        if (!level) {
            EXPECT_NE(read_bytes(home.work / "highs.kla").find("Tester"), std::string::npos)
                << "the name entered before the exit is saved";
        }
        break;
    case IDM_LANGUAGE: EXPECT_FALSE(after.german); break;
    case IDM_HELP: EXPECT_TRUE(after.other_window); break;
    default:  // the dialogs pause around themselves and leave the game as it was
        EXPECT_FALSE(after.paused);
        EXPECT_EQ(after.running, level);
        break;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main_window.window)
            w->close();
}

INSTANTIATE_TEST_SUITE_P(window_command_guard, CommandGuardTest,
                         testing::Combine(testing::ValuesIn(cases),
                                          testing::Values(Box::level_completed, Box::game_over)),
                         [](const auto& test_info) {
                             return std::string(std::get<0>(test_info.param).name) +
                                    (std::get<1>(test_info.param) == Box::level_completed ? "_level" : "_game_over");
                         });
