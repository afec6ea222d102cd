// The game ending with its session: a termination signal runs the whole shut-down from the event
// loop, and an exit that bypasses it still leaves the results and the rectangle on disk, with no
// box tried on a display that may be gone.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/registry/registry.h"
#include "resources/ids.h"
#include "tests/support/fault_injection.h"
#include "tests/support/highscore_table.h"
#include "tests/window/window_fixture.h"
#include "window/session_end.h"

namespace fs = std::filesystem;

namespace {

std::string last_pos() {
    RegistryKey key;
    std::string value;
    if (registry_open_key(RegistryRoot::current_user, "Software\\Brimtide\\Kreisla97", key))
        registry_read_string(key, "LastPos", value);
    return value;
}

bool file_holds(const fs::path& file, const std::string& text) {
    return read_bytes(file).find(text) != std::string::npos;
}

// A result entered and the window moved: what the session's end must keep.
void play_a_session(const char* name, int x) {
    ASSERT_TRUE(insert_result(name, 5000, 3));
    main_window.window->move(x, 70);
    QApplication::processEvents();
}

class SessionSignalTest : public WindowTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const int number : {SIGTERM, SIGHUP, SIGINT})
            std::signal(number, SIG_DFL);  // whatever the test's runner left
        install_session_end();
    }
};

}  // namespace

TEST_P(SessionSignalTest, RunsTheShutDownFromTheEventLoop) {
    play_a_session("Signalled", 60);
    std::raise(GetParam());
    EXPECT_FALSE(main_window.destroyed) << "nothing runs inside the signal handler";
    QElapsedTimer waited;
    waited.start();
    while (!main_window.destroyed && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(main_window.destroyed) << "the signal ends the game in order";
    EXPECT_TRUE(file_holds(home.work / "highs.kla", "Signalled"));
    EXPECT_EQ(last_pos().substr(0, 12), "00060,00070,");
}

INSTANTIATE_TEST_SUITE_P(window_session_end, SessionSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& test_info) { return std::string(sigabbrev_np(test_info.param)); });

// The process would end here; the test goes on, so it frees what the shut-down would have.
class AbruptExitTest : public WindowTest {
  protected:
    void TearDown() override {
        delete main_window.preview;
        main_window.preview = nullptr;
        WindowTest::TearDown();
    }
};

using window_abrupt_exit = AbruptExitTest;

TEST_F(window_abrupt_exit, SavesTheResultsAndTheRectangle) {
    play_a_session("Abrupt", 80);
    save_on_abrupt_exit();
    EXPECT_TRUE(main_window.destroyed);
    EXPECT_TRUE(file_holds(home.work / "highs.kla", "Abrupt"));
    EXPECT_EQ(last_pos().substr(0, 12), "00080,00070,");
}

TEST_F(window_abrupt_exit, AFailedWriteShowsNoBox) {
    play_a_session("Unwritable", 90);
    ReadOnlyDirectory read_only(home.work);
    if (!read_only.active())
        GTEST_SKIP() << "the data directory could not be made read-only";
    // A box would wait for an answer that never comes: close any that opens, and count it.
    std::vector<std::string> boxes;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            boxes.push_back(modal->windowTitle().toStdString());
            modal->close();
        }
    });
    watcher.start(20);
    testing::internal::CaptureStderr();
    save_on_abrupt_exit();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_NE(said.find("Die Highscores konnten nicht geschrieben werden"), std::string::npos) << said;
    EXPECT_FALSE(file_holds(home.work / "highs.kla", "Unwritable"));
    EXPECT_EQ(last_pos().substr(0, 12), "00090,00070,") << "the rectangle lies elsewhere and is saved";
}

namespace {

// Every row below any result, so that the game ended at once earns a place.
void low_table() {
    for (int i = 0; i < highscore_rows; ++i)
        set_highscore_entry(i, HighscoreEntry{make_highscore_name("Low"), -1 - i, 0});
}

bool name_dialog_open() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || qobject_cast<QMessageBox*>(modal))
        return false;
    for (QLineEdit* field : modal->findChildren<QLineEdit*>())
        if (!field->isReadOnly())
            return true;
    return false;
}

// The session's end comes while the game-over box or the name dialog is open (with NAME
// typed). What is still open after it is closed as the shut-down would leave it, except a name
// dialog after a signal: the shut-down itself must end that one. Should it not, the dialog is
// cleared and confirmed after a while, which enters blanks.
struct Ending {
    bool at_name_dialog;
    std::function<void()> end;
    bool returns_to_dialog = false;  // the process would have ended: the test confirms the dialog
};

void end_a_game_while(const Ending& ending, const QString& name) {
    bool ended = false;
    QElapsedTimer since_end;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (ended) {
            if (name_dialog_open() && !ending.returns_to_dialog) {
                if (since_end.elapsed() < 3000)
                    return;
                modal->findChild<QLineEdit*>()->clear();
            }
            for (QPushButton* b : modal->findChildren<QPushButton*>())
                if (b->isDefault()) {
                    b->click();
                    return;
                }
            modal->close();
            return;
        }
        if (!ending.at_name_dialog || name_dialog_open()) {
            if (name_dialog_open())
                modal->findChild<QLineEdit*>()->setText(name);
            ended = true;
            since_end.start();
            ending.end();
        } else if (qobject_cast<QMessageBox*>(modal)) {
            modal->close();  // the game-over box, answered
        }
    });
    driver.start(10);
    dispatch_command(IDM_NEW_GAME);
    dispatch_command(IDM_END_GAME);
    QElapsedTimer waited;
    waited.start();
    while (!main_window.destroyed && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

std::vector<std::string> file_names(const fs::path& file) {
    const std::string bytes = read_bytes(file);
    std::vector<std::string> names;
    for (std::size_t at = 0; at + 30 <= bytes.size(); at += 55)
        names.push_back(bytes.substr(at, 30));
    return names;
}

std::string filled(std::string name) {
    name.resize(30, ' ');
    return name;
}

}  // namespace
// The signal cases that need no signal number of their own.
using window_session_signal = SessionSignalTest;


TEST_F(window_session_signal, ASignalAtTheNameDialogEntersTheTypedName) {
    low_table();
    end_a_game_while({true, [] { std::raise(SIGTERM); }}, "Alice");
    ASSERT_TRUE(main_window.destroyed);
    const std::vector<std::string> names = file_names(home.work / "highs.kla");
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0], filled("Alice")) << "the name typed so far, not blanks";
    EXPECT_EQ(std::count(names.begin(), names.end(), filled("")), 0);
}

TEST_F(window_session_signal, ASignalAtTheGameOverBoxEntersNothing) {
    low_table();
    end_a_game_while({false, [] { std::raise(SIGTERM); }}, "");
    ASSERT_TRUE(main_window.destroyed);
    const std::vector<std::string> names = file_names(home.work / "highs.kla");
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(std::count(names.begin(), names.end(), filled("Low")), 10) << "no blank row, no row at all";
}

namespace {

// A logout while a warning box is open, the highscore file being a FIFO (every write fails):
// open_the_box opens it. The signal must answer the open box, the shut-down must open no other
// (it says on standard error what it would have shown), and the game must end. Each case runs
// in a process of its own: after a signal no box shows any more.
void signal_at_a_warning(const std::function<void()>& open_the_box, const fs::path& work, std::string& said) {
    ASSERT_EQ(mkfifo((work / "highs.kla").c_str(), 0600), 0);
    play_a_session("Fifo", 100);
    bool seen = false;
    QPointer<QWidget> first;  // gone once the box has returned
    std::vector<std::string> other_boxes;
    bool still_open = false;
    QElapsedTimer since_signal;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!qobject_cast<QMessageBox*>(modal) || !modal->isVisible())
            return;
        if (!seen) {
            seen = true;
            first = modal;
            since_signal.start();
            std::raise(SIGTERM);
        } else if (modal != first) {
            other_boxes.push_back(modal->windowTitle().toStdString());
            modal->close();
        } else if (since_signal.elapsed() > 3000) {
            still_open = true;  // nobody would answer it: the game would never end
            modal->close();
        }
    });
    driver.start(10);
    testing::internal::CaptureStderr();
    open_the_box();
    QElapsedTimer waited;
    waited.start();
    while (!main_window.destroyed && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    said = testing::internal::GetCapturedStderr();
    driver.stop();
    ASSERT_TRUE(seen) << "no warning box opened";
    EXPECT_TRUE(main_window.destroyed) << "the game ends";
    EXPECT_FALSE(still_open) << "the signal answers the open box";
    EXPECT_EQ(other_boxes, std::vector<std::string>{}) << "no box after the signal";
    EXPECT_EQ(last_pos().substr(0, 12), "00100,00070,");
}

}  // namespace

TEST_F(window_session_signal, ASignalAtASaveWarningEndsTheGameWithoutAnotherBox) {
    std::string said;
    signal_at_a_warning([] { save_highscores(); }, home.work, said);  // as an import's save
    EXPECT_NE(said.find("Die Highscores konnten nicht geschrieben werden"), std::string::npos) << said;
}

TEST_F(window_session_signal, ASignalAtTheShutDownsWarningEndsTheGame) {
    std::string said;
    signal_at_a_warning([] { main_window.window->close(); }, home.work, said);
}

TEST_F(window_abrupt_exit, ALostDisplayAtTheNameDialogEntersTheTypedName) {
    low_table();
    std::vector<std::string> names;
    // The process would end inside the save; the test reads the file right there.
    end_a_game_while({true, [&] {
                          save_on_abrupt_exit();
                          names = file_names(home.work / "highs.kla");
                      },
                      true},
                     "Carol");
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0], filled("Carol"));
    EXPECT_EQ(std::count(names.begin(), names.end(), filled("")), 0);
}
