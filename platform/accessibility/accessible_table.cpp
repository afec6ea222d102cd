// A table read cell by cell by an assistive technology: cells made on demand, named live.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/accessible_table.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <map>
#include <utility>

namespace {

// Presents a grid of values as an accessible table whose names, sizes and rectangles come from the
// owner's functions at the moment of asking. AccessibleTable makes a TableCell when one is first
// requested, registers it with Qt's interface cache and remembers its id in cells_. A cell stores
// only its position and goes back to the table for everything else, so the table deletes its cells
// before it goes away itself. Because the ids are filed by a number that depends on the column
// count, a change of shape has to be followed by accessible_table_reset. A table is either made
// for a widget that has its own interface, or built by a factory for an invisible helper widget.
class TableCell;

class AccessibleTable : public QAccessibleInterface, public QAccessibleTableInterface {
  public:
    // own_object is true when this interface stands for the widget itself, and false when the
    // table is only drawn on a widget that has another interface.
    AccessibleTable(QWidget* widget, bool own_object, AccessibleTableModel model)
        : widget_(widget), own_object_(own_object), model_(std::move(model)) {}
    // Cells hold a plain pointer to this table, so none may remain in the cache after it.
    ~AccessibleTable() override { forget_cells(); }

    // Gives 0 once the widget is gone or when the model has no such function. The range checks in
    // child() and cellAt() then refuse every position.
    int rows() const { return widget_ && model_.rows ? model_.rows() : 0; }
    int columns() const { return widget_ && model_.columns ? model_.columns() : 0; }
    QString cell_name(int row, int column) const {
        return model_.cell ? model_.cell(row, column) : QString();
    }
    QRect cell_rect(int row, int column) const;
    void cells_changed(int r0, int c0, int r1, int c1);
    void forget_cells() {
        // Ids first: deleting an interface may come back here through the cache.
        std::map<int, QAccessible::Id> cells;
        cells.swap(cells_);
        for (const auto& [key, id] : cells)
            QAccessible::deleteAccessibleInterface(id);
    }

    // QAccessibleInterface
    bool isValid() const override { return !widget_.isNull(); }
    // A table drawn on a widget names no object, so that it is not taken for the widget's own
    // interface.
    QObject* object() const override { return own_object_ ? widget_.data() : nullptr; }
    QWindow* window() const override {
        return widget_ && widget_->window() ? widget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override {
        if (!widget_)
            return nullptr;
        // A table of its own widget sits under that widget's parent; one drawn on a widget, under it.
        QObject* above = own_object_ ? widget_->parentWidget() : widget_.data();
        return above ? QAccessible::queryAccessibleInterface(above) : nullptr;
    }
    // Children are counted row by row: with 4 columns, index 9 is row 9 / 4 = 2, column 9 % 4 = 1.
    // indexOfChild does the reverse.
    QAccessibleInterface* child(int index) const override {
        const int c = columns();
        return c > 0 && index >= 0 && index < rows() * c ? cellAt(index / c, index % c) : nullptr;
    }
    int childCount() const override { return rows() * columns(); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && model_.name ? model_.name() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!widget_)
            return QRect();
        return QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size());
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        if (!widget_ || !widget_->isVisible())
            s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    // QAccessibleTableInterface: a table to read, nothing in it to select.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        return model_.column_header ? model_.column_header(column) : QString();
    }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return columns(); }
    int rowCount() const override { return rows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    QPointer<QWidget> widget_;
    bool own_object_;
    AccessibleTableModel model_;
    // Ids are kept instead of pointers because the cache owns the cells: an id whose cell is gone
    // looks up as null, where a pointer would dangle. Mutable, as the const cellAt fills it.
    mutable std::map<int, QAccessible::Id> cells_;  // row * columns + column
};

// One position in the table. It is made only by cellAt, which has already refused negative rows
// and columns.
class TableCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    TableCell(const AccessibleTable* table, int row, int column) : table_(table), row_(row), column_(column) {}

    // The table may have shrunk since the cell was made, so the position is compared with the
    // present size each time.
    bool isValid() const override {
        return table_->isValid() && row_ < table_->rows() && column_ < table_->columns();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Qt wants a non-const pointer here, while the table hands itself over as const from cellAt.
    QAccessibleInterface* parent() const override { return const_cast<AccessibleTable*>(table_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid())
            return QString();
        // Remembering the name is a side effect that cells_changed relies on: it compares this
        // value with the next one.
        last_name = table_->cell_name(row_, column_);
        return last_name;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? table_->cell_rect(row_, column_) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        if (!isValid())
            s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return const_cast<AccessibleTable*>(table_); }

    int row() const { return row_; }
    int column() const { return column_; }
    // The name a reader was last given, so that only real changes are announced.
    mutable QString last_name;

  private:
    const AccessibleTable* table_;
    int row_, column_;
};

// The model answers in the widget's pixels, readers expect screen pixels. A cell at (10, 20) in a
// widget whose corner is at (100, 200) is reported at (110, 220), its size unchanged.
QRect AccessibleTable::cell_rect(int row, int column) const {
    if (!widget_ || !model_.cell_rect)
        return QRect();
    const QRect r = model_.cell_rect(row, column);
    return QRect(widget_->mapToGlobal(r.topLeft()), r.size());
}

QAccessibleInterface* AccessibleTable::cellAt(int row, int column) const {
    const int c = columns();
    if (row < 0 || column < 0 || row >= rows() || column >= c)
        return nullptr;
    // The key is only good for one column count. With 4 columns, row 2, column 1 has key 9; with 5
    // columns, key 9 means row 1, column 4, and the old cell would be found for it.
    const int key = row * c + column;
    // The cache may no longer hold a cell under this id. The lookup then gives null and a new cell
    // replaces the entry.
    if (const auto it = cells_.find(key); it != cells_.end())
        if (QAccessibleInterface* cell = QAccessible::accessibleInterface(it->second))
            return cell;
    auto* cell = new TableCell(this, row, column);
    // Registering passes ownership to the cache, so cells are removed through
    // deleteAccessibleInterface and not with delete.
    cells_[key] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

// Compares rectangles straight from the model, so that a search makes a cell only for the hit.
// Where rectangles overlap, the first in row order wins.
QAccessibleInterface* AccessibleTable::childAt(int x, int y) const {
    if (!model_.cell_rect)
        return nullptr;
    const int r = rows(), c = columns();
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            if (cell_rect(i, j).contains(x, y))
                return cellAt(i, j);
    return nullptr;
}

// The cast gives null for a null pointer or another kind of interface, and the parent test turns
// away cells of other tables; both give -1.
int AccessibleTable::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const TableCell*>(child);
    return cell && cell->parent() == this ? cell->row() * columns() + cell->column() : -1;
}

void AccessibleTable::cells_changed(int r0, int c0, int r1, int c1) {
    for (const auto& [key, id] : cells_) {
        auto* cell = dynamic_cast<TableCell*>(QAccessible::accessibleInterface(id));
        if (!cell || cell->row() < r0 || cell->row() > r1 || cell->column() < c0 || cell->column() > c1)
            continue;
        // The copy must be taken before text() is called, since that call overwrites last_name.
        // Afterwards last_name is the new name, and a second call without a further change sends
        // nothing.
        const QString before = cell->last_name;
        if (cell->text(QAccessible::Name) == before)
            continue;
        QAccessibleEvent event(cell, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// A child widget that is only there to be found by a reader.
class TableHolder : public QWidget {
  public:
    TableHolder(QWidget* parent, AccessibleTableModel m) : QWidget(parent), model(std::move(m)) {
        // Clicks go through to what lies beneath, and the widget never enters the tab order.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    // The factory copies the model from here, so an interface can be made again for the same
    // widget.
    AccessibleTableModel model;
};

QAccessibleInterface* table_holder_factory(const QString&, QObject* object) {
    // TableHolder has no Q_OBJECT macro, so Qt's own type information sees a plain QWidget; only
    // dynamic_cast can tell it apart.
    auto* holder = dynamic_cast<TableHolder*>(object);
    return holder ? new AccessibleTable(holder, true, holder->model) : nullptr;
}

}  // namespace

QAccessibleInterface* make_accessible_table(QWidget* widget, AccessibleTableModel model) {
    return new AccessibleTable(widget, false, std::move(model));
}

void accessible_table_cells_changed(QAccessibleInterface* table, int r0, int c0, int r1, int c1) {
    // A null pointer or an interface of another kind is ignored.
    if (auto* t = dynamic_cast<AccessibleTable*>(table))
        t->cells_changed(r0, c0, r1, c1);
}

void accessible_table_reset(QAccessibleInterface* table) {
    auto* t = dynamic_cast<AccessibleTable*>(table);
    if (!t)
        return;
    // The old cells go before the event is sent, so a reader that answers it by asking for cells
    // gets ones that fit the new shape.
    t->forget_cells();
    QAccessibleEvent event(t, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QWidget* attach_accessible_table(QWidget* holder, const QRect& area, AccessibleTableModel model) {
    // Installed once, and before the widget exists, so that the first request for its interface
    // already reaches the factory.
    static bool factory_installed = false;
    if (!factory_installed) {
        QAccessible::installFactory(table_holder_factory);
        factory_installed = true;
    }
    // The holder is the Qt parent and deletes the widget, so the caller must not.
    auto* widget = new TableHolder(holder, std::move(model));
    // area is in the holder's pixels, but the model's cell_rect counts from the corner of the new
    // widget: with area at (50, 80), a field at (60, 90) has its cell at (10, 10).
    widget->setGeometry(area);
    widget->lower();
    // A child added to a window already on screen stays hidden until shown, and the table would
    // then report itself as invisible.
    widget->show();
    return widget;
}
