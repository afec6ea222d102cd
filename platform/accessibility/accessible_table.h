#pragma once
// A table that an assistive technology reads cell by cell, for controls that draw their cells
// themselves or lay them out as separate fields. The owner describes the table with functions;
// the cells are made only when a reader asks for them, and each is named by asking again, so a
// reader always gets what the table holds now.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QRect>
#include <QString>
#include <functional>

class QAccessibleInterface;
class QWidget;

struct AccessibleTableModel {
    std::function<QString()> name;
    std::function<int()> rows;
    std::function<int()> columns;
    std::function<QString(int row, int column)> cell;
    std::function<QString(int column)> column_header;      // optional
    std::function<QRect(int row, int column)> cell_rect;  // optional, in the widget's pixels
};

// The table as an accessible object whose cells lie on `widget`, found under that widget's own
// interface. Register it with QAccessible (its cache owns it); it reads as gone once the widget is.
QAccessibleInterface* make_accessible_table(QWidget* widget, AccessibleTableModel model);

// Tells a reader that cells in rows r0..r1 and columns c0..c1 (inclusive) may have changed:
// each cell it already knows is told its new name, when that changed. Nothing happens for cells
// no reader asked for.
void accessible_table_cells_changed(QAccessibleInterface* table, int r0, int c0, int r1, int c1);
// Tells a reader that the table's name and shape changed; the cells it knew are forgotten.
void accessible_table_reset(QAccessibleInterface* table);

// A table over a grid of fields of `holder` (a dialog): a child widget that takes no keys, no
// clicks and draws nothing, laid under the fields, through which a reader finds the table.
QWidget* attach_accessible_table(QWidget* holder, const QRect& area, AccessibleTableModel model);
