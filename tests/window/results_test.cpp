// The end of a game and the table behind it: a finished game's result is offered once, however
// often End Game is chosen, and the title's next highscore follows every change of the table.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "engine/window_services.h"
#include "records/highscore_import.h"
#include "resources/ids.h"
#include "tests/support/highscore_table.h"
#include "tests/window/window_fixture.h"

namespace {

// Answers every box and dialog as it comes: the name dialog gets a name (and counts), boxes are
// closed, the table is left by Exit.
class Answerer {
  public:
    explicit Answerer(std::string name) : name_(std::move(name)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start(5);
    }
    int name_dialogs = 0;

  private:
    void step() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == last_)
            return;
        last_ = modal;
        if (qobject_cast<QMessageBox*>(modal)) {
            modal->close();
            return;
        }
        for (QLineEdit* field : modal->findChildren<QLineEdit*>())
            if (!field->isReadOnly()) {
                ++name_dialogs;
                field->setText(QString::fromStdString(name_ + std::to_string(name_dialogs)));
            }
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->isDefault()) {
                b->click();
                return;
            }
    }
    std::string name_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

// Every row below any result, so that each game that ends is offered a place.
void low_table() {
    for (int i = 0; i < highscore_rows; ++i)
        set_highscore_entry(i, HighscoreEntry{make_highscore_name("Low"), -1 - i, 0});
}

int rows_named(const std::string& prefix) {
    int n = 0;
    for (const HighscoreName& name : highscores.names)
        n += std::string(name.data(), prefix.size()) == prefix;
    return n;
}

std::string row_line(std::string name, int score) {
    name.resize(30, ' ');
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%020d%03d\r\n", score, 1);
    return name + numbers;
}

using window_results = WindowTest;

}  // namespace

TEST_F(window_results, AFinishedGamesResultIsOfferedOnce) {
    low_table();
    Answerer answers("Bob");
    dispatch_command(IDM_NEW_GAME);
    dispatch_command(IDM_END_GAME);  // ends the running game: its result is offered
    EXPECT_EQ(answers.name_dialogs, 1);
    for (int again = 0; again < 2; ++again)
        dispatch_command(IDM_END_GAME);  // no game runs: the box, but no second offer
    EXPECT_EQ(answers.name_dialogs, 1) << "End Game with no game running offered the result again";
    EXPECT_EQ(rows_named("Bob"), 1);
    dispatch_command(IDM_NEW_GAME);  // the next game has a result of its own
    dispatch_command(IDM_END_GAME);
    EXPECT_EQ(answers.name_dialogs, 2);
    EXPECT_EQ(rows_named("Bob"), 2);
}

TEST_F(window_results, TheTitleFollowsTheTable) {
    const auto shown_next = [] {
        QTest::qWait(20);
        const std::string t = title();
        const std::size_t colon = t.rfind(": ");
        return colon == std::string::npos ? std::string("none") : t.substr(colon + 2, t.size() - colon - 3);
    };
    // The table before any game or language switch: the title is the product alone, and stays so.
    const auto friend_file = home.root / "friend.kla";
    write_bytes(friend_file, row_line("Friend", 300));
    ASSERT_TRUE(import_highscore_file(friend_file.string()));
    EXPECT_EQ(shown_next(), "none");

    dispatch_command(IDM_NEW_GAME);  // score 0: the lowest row, 210 after the import
    EXPECT_EQ(shown_next(), "210");
    // An import: the rows of another installation push the lowest ones out.
    std::string rows;
    for (int score = 9500; score >= 5000; score -= 500)
        rows += row_line("Other " + std::to_string(score), score);
    write_bytes(friend_file, rows);
    ASSERT_TRUE(import_highscore_file(friend_file.string()));
    EXPECT_EQ(shown_next(), "5000") << "stale after the import";
    // A result entered: the row to beat is now the player's own.
    game_state.score = 6200;
    show_title();
    EXPECT_EQ(shown_next(), "6500");
    Answerer answers("Ann");
    dispatch_command(IDM_END_GAME);
    EXPECT_EQ(answers.name_dialogs, 1);
    EXPECT_EQ(shown_next(), "6200") << "stale after a result";
}
