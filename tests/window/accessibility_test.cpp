// What a screen reader is given by the main window: the status bar's parts, the next piece in
// words, the board's cells as a table, menu items without their shortcut column.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>
#include <gmock/gmock.h>

#include "engine/engine_internal.h"
#include "platform/accessibility/accessible_menus.h"
#include "records/settings.h"
#include "resources/ids.h"
#include "tests/window/window_fixture.h"

namespace {

// A missing interface gives a text that no expected name equals, so the comparison fails with a
// readable message instead of a null dereference.
QString name_of(QAccessibleInterface* iface) { return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>"); }

// The client area's children: the board's table first, then the status bar.
QAccessibleInterface* board_table() {
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(main_window.client);
    return client ? client->child(0) : nullptr;
}
// The second child must also have the status bar role, so a changed order of children gives null
// here and not some other widget's part.
QAccessibleInterface* status_part(int i) {
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(main_window.client);
    QAccessibleInterface* bar = client ? client->child(1) : nullptr;
    return bar && bar->role() == QAccessible::StatusBar ? bar->child(i) : nullptr;
}

class AccessibilityTest : public WindowTest {};

TEST_F(AccessibilityTest, StatusBarReadsItsTextsAndTheNextPieceInWordsInBothLanguages) {
    dispatch_command(IDM_NEW_GAME);
    // Block values run in threes, ball, cube and pyramid of one colour. For 5, (5 - 1) / 3 = 1 is
    // blue and (5 - 1) % 3 = 1 is the cube; 18 gives 5 and 2, the cyan pyramid.
    game_state.next_piece = {1, 5, 18, Direction::left};
    EXPECT_EQ(name_of(status_part(0)).toStdString(), "Punkte: 0");
    EXPECT_EQ(name_of(status_part(1)).toStdString(), part(1));
    // An assertion, because the next lines use the pointer directly.
    ASSERT_NE(status_part(2), nullptr);
    EXPECT_EQ(status_part(2)->text(QAccessible::Name).toStdString(),
              "Nächster Stein: rote Kugel, blauer Würfel, türkise Pyramide; nach links");
    EXPECT_EQ(status_part(2)->text(QAccessible::Description).toStdString(),
              "rote Kugel, blauer Würfel, türkise Pyramide; nach links");
    dispatch_command(IDM_PAUSE);
    EXPECT_EQ(name_of(status_part(0)).toStdString(), "PAUSE ...");
    dispatch_command(IDM_LANGUAGE);
    // The next piece was not touched since the German check, so only the language accounts for the
    // new words.
    EXPECT_EQ(status_part(2)->text(QAccessible::Name).toStdString(),
              "Next piece: red ball, blue cube, cyan pyramid; to the left");
    EXPECT_EQ(status_part(2)->text(QAccessible::Description).toStdString(),
              "red ball, blue cube, cyan pyramid; to the left");
    // The language command also brings the score back in place of the pause text, with no second
    // pause command sent.
    EXPECT_EQ(name_of(status_part(0)).toStdString(), "Score: 0");
}

TEST_F(AccessibilityTest, BoardIsATableOfCellsNamedByTheirBlocks) {
    QAccessibleInterface* table = board_table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(name_of(table).toStdString(), "Spielfeld 21 × 21");
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 21);
    EXPECT_EQ(cells->columnCount(), 21);

    // Cleared so that the board holds just the blocks set below, and cell (0, 0) is sure to be
    // empty.
    std::fill(board.blocks.begin(), board.blocks.end(), 0);
    std::fill(board.mutants.begin(), board.mutants.end(), 0);
    const int n = board.n;
    // Cells are stored row by row: column 7, row 3 on a board of 21 is 3 * 21 + 7 = 70. The column
    // comes first here, while cellAt takes the row first.
    const auto at = [n](int column, int row) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(n) + static_cast<std::size_t>(column);
    };
    board.blocks[at(7, 3)] = 4;  // a blue ball, a mutant
    board.mutants[at(7, 3)] = 1;
    board.blocks[at(0, 12)] = -9;  // marked inside a landing: still the green pyramid
    game_state.flying = true;
    game_state.piece = {10, 10, Direction::up};  // a bar along column 10, rows 9 to 11
    // 17 is the cyan cube: (17 - 1) / 3 = 5 and (17 - 1) % 3 = 1. The value itself says nothing of
    // flying; that has to follow from game_state.
    board.blocks[at(10, 9)] = board.blocks[at(10, 10)] = board.blocks[at(10, 11)] = 17;

    struct Case {
        int row, column;
        const char* german;
        const char* english;
    };
    // Both ends of the flying bar are listed, rows 9 and 11, so a name that looked at the piece's
    // centre alone would fail.
    const Case cases[] = {
        {3, 7, "blaue Kugel, Mutant", "blue ball, mutant"},
        {12, 0, "grüne Pyramide", "green pyramid"},
        {9, 10, "türkiser Würfel, fliegt", "cyan cube, flying"},
        {11, 10, "türkiser Würfel, fliegt", "cyan cube, flying"},
        {0, 0, "leer", "empty"},
    };
    // The setting is changed directly, with no command sent, so names must follow it when they are
    // asked for. English comes last because the table's name is checked in English after the loop.
    for (int german : {1, 0}) {
        settings.german = german;
        for (const Case& c : cases) {
            QAccessibleInterface* cell = cells->cellAt(c.row, c.column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(name_of(cell).toStdString(), german ? c.german : c.english) << c.row << ", " << c.column;
            ASSERT_NE(cell->tableCellInterface(), nullptr);
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), c.row);
            EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c.column);
            // The child index counts row by row as the board does: row 12, column 0 is child 12 *
            // 21 + 0 = 252.
            EXPECT_EQ(table->indexOfChild(cell), c.row * n + c.column);
        }
    }
    EXPECT_EQ(name_of(table).toStdString(), "Board 21 × 21");
    // Rows run from 0 to 20, so 21 is the first one outside and must give null, not a cell.
    EXPECT_EQ(cells->cellAt(21, 0), nullptr);
}

// A plain TEST without the window fixture, since both functions work on the text alone.
TEST(AccessibleMenus, ItemNamesLeaveOutMnemonicAndShortcutColumn) {
    struct Case {
        const char* text;
        const char* name;
        const char* key;
    };
    // The tab parts the name from the key. A single ampersand marks the mnemonic and goes, a
    // doubled one stands for a real ampersand, and a text without a tab has an empty key.
    const Case cases[] = {
        {"&Neues Spiel\tF2", "Neues Spiel", "F2"},
        {"&Pause\tF3 oder Strg + P", "Pause", "F3 oder Strg + P"},
        {"Kreisla be&enden\tAlt + F4", "Kreisla beenden", "Alt + F4"},
        {"Rock && Roll", "Rock & Roll", ""},
        {"&?", "?", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menu_item_name(QString::fromUtf8(c.text)).toStdString(), c.name) << c.text;
        EXPECT_EQ(menu_item_key_binding(QString::fromUtf8(c.text)).toStdString(), c.key) << c.text;
    }
}

TEST_F(AccessibilityTest, MenuItemsReadWithoutTheirShortcutColumn) {
    // The menu bar is reached through the window's layout, which holds it apart from its ordinary
    // items. The static_cast relies on that layout being a QVBoxLayout.
    auto* bar = qobject_cast<QMenuBar*>(static_cast<QVBoxLayout*>(main_window.window->layout())->menuBar());
    ASSERT_NE(bar, nullptr);
    // The first item of the first menu, which the name check below expects to be the new game
    // command.
    QAction* new_game = bar->actions().at(0)->menu()->actions().at(0);
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(new_game);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(name_of(item).toStdString(), "Neues Spiel");
    ASSERT_NE(item->actionInterface(), nullptr);
    // The shortcut left out of the name must still reach the screen reader, as the key binding of
    // the press action.
    EXPECT_THAT(item->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                testing::ElementsAre(QStringLiteral("F2")));
}

}  // namespace
