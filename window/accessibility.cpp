// The main window as a screen reader sees it: the client area holds the board, a table whose
// cells are named by their blocks, and the status bar, whose preview is described in words.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/accessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QAccessibleWidget>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "platform/accessibility/accessible_menus.h"
#include "platform/accessibility/accessible_table.h"
#include "records/settings.h"
#include "resources/reader_texts.h"
#include "window/layout.h"
#include "window/main_window.h"

namespace {

// How often at most a reader hears of changed cells: a flying bar changes them every tick.
constexpr int cells_announce_interval_ms = 300;

bool on_flying_bar(int x, int y) {
    if (!game_state.flying)
        return false;
    const Piece& p = game_state.piece;
    const bool horizontal = p.direction == Direction::right || p.direction == Direction::left;
    return horizontal ? y == p.y && x >= p.x - 1 && x <= p.x + 1 : x == p.x && y >= p.y - 1 && y <= p.y + 1;
}

AccessibleTableModel board_model() {
    AccessibleTableModel m;
    m.name = [] { return QString::fromStdString(board_accessible_name()); };
    m.rows = [] { return board.blocks.empty() ? 0 : board.n; };
    m.columns = [] { return board.blocks.empty() ? 0 : board.n; };
    m.cell = [](int row, int column) { return QString::fromStdString(cell_accessible_name(column, row)); };
    m.cell_rect = [](int row, int column) {
        const BoardLayout& l = board_layout;
        return QRect(l.origin_x + column * l.cell, l.origin_y + row * l.cell, l.cell, l.cell);
    };
    return m;
}

// The client area: first the board, then its child widgets (the status bar).
class ClientInterface : public QAccessibleWidget {
  public:
    explicit ClientInterface(QWidget* view) : QAccessibleWidget(view, QAccessible::Client) {
        table_ = QAccessible::registerAccessibleInterface(make_accessible_table(view, board_model()));
    }
    ~ClientInterface() override { QAccessible::deleteAccessibleInterface(table_); }
    QAccessibleInterface* table() const { return QAccessible::accessibleInterface(table_); }

    int childCount() const override { return 1 + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? table() : QAccessibleWidget::child(index - 1);
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        if (c == table())
            return 0;
        const int i = QAccessibleWidget::indexOfChild(c);
        return i < 0 ? -1 : i + 1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (QAccessibleInterface* other = QAccessibleWidget::childAt(x, y))
            return other;
        QAccessibleInterface* t = table();
        return t && t->rect().contains(x, y) ? t : nullptr;
    }

  private:
    QAccessible::Id table_ = 0;
};

QAccessibleInterface* client_factory(const QString&, QObject* object) {
    if (!object)
        return nullptr;
    if (object == static_cast<QObject*>(main_window.client))
        return new ClientInterface(main_window.client);
    // The program's plain top-level widgets (the main window, the help window) read as windows
    // with their titles, as a reader expects of a frame; Qt makes them nameless fillers.
    if (object->isWidgetType() && static_cast<QWidget*>(object)->isWindow() &&
        object->metaObject() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

// Cells changed since the reader was last told, inclusive; none while r1 < r0.
int changed_c0 = 0, changed_r0 = 0, changed_c1 = -1, changed_r1 = -1;
int told_size = -1;  // the board size the reader was last told of

void tell_changed_cells() {
    auto* client = main_window.client && !main_window.destroyed
                       ? dynamic_cast<ClientInterface*>(QAccessible::queryAccessibleInterface(main_window.client))
                       : nullptr;
    QAccessibleInterface* table = client ? client->table() : nullptr;
    if (table && told_size != board.n && told_size != -1)
        accessible_table_reset(table);
    else if (table)
        accessible_table_cells_changed(table, changed_r0, changed_c0, changed_r1, changed_c1);
    told_size = board.n;
    changed_c1 = changed_r1 = -1;
}

}  // namespace

void install_game_accessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(client_factory);
        install_accessible_menus();
        installed = true;
    }
}

std::string board_accessible_name() {
    return reader_text(ReaderText::board_name, settings.german) + " " + std::to_string(board.n) + " \u00d7 " +
           std::to_string(board.n);
}

std::string cell_accessible_name(int column, int row) {
    const int n = board.n;
    if (column < 0 || row < 0 || column >= n || row >= n || board.blocks.empty())
        return std::string();
    const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(n) + static_cast<std::size_t>(column);
    // Inside a landing the engine marks blocks by their negative type.
    const std::string block = block_name(std::abs(board.blocks[at]), settings.german);
    if (block.empty())
        return reader_text(ReaderText::empty_cell, settings.german);
    std::string name = block;
    if (board.mutants[at] != 0)
        name += ", " + reader_text(ReaderText::mutant, settings.german);
    if (on_flying_bar(column, row))
        name += ", " + reader_text(ReaderText::flying, settings.german);
    return name;
}

std::string next_piece_description() {
    const NextPiece& next = game_state.next_piece;
    const int g = settings.german;
    const std::string first = block_name(next.first, g), centre = block_name(next.centre, g),
                      last = block_name(next.last, g);
    if (first.empty() || centre.empty() || last.empty())
        return std::string();
    static constexpr ReaderText towards[] = {ReaderText::towards_right, ReaderText::towards_left,
                                             ReaderText::towards_up, ReaderText::towards_down};
    const int d = static_cast<int>(next.direction);
    return first + ", " + centre + ", " + last + "; " +
           reader_text(towards[d >= 0 && d < 4 ? d : 0], g);
}

void board_cells_changed(int c0, int r0, int c1, int r1) {
    if (!QAccessible::isActive() || !main_window.client || c1 <= c0 || r1 <= r0)
        return;
    const bool waiting = changed_r1 >= changed_r0;
    if (!waiting) {
        changed_c0 = c0, changed_r0 = r0, changed_c1 = c1 - 1, changed_r1 = r1 - 1;
        QTimer::singleShot(cells_announce_interval_ms, QCoreApplication::instance(), [] { tell_changed_cells(); });
    } else {
        changed_c0 = std::min(changed_c0, c0), changed_r0 = std::min(changed_r0, r0);
        changed_c1 = std::max(changed_c1, c1 - 1), changed_r1 = std::max(changed_r1, r1 - 1);
    }
}
