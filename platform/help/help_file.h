#pragma once
// The help file format (resources/help/FORMAT.md) as bytes to a record: a header of "Name: value"
// lines (title, button labels, keywords mapped to anchors), then an HTML body. No widgets here.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QString>
#include <vector>

struct HelpKeyword {
    QString keyword;  // as written, trimmed
    QString anchor;   // anchor name in the body, as written
};

struct HelpDocument {
    QString title;           // empty when the file names none
    QString contents_label;  // button labels; empty when the file names none
    QString back_label;
    QString close_label;
    std::vector<HelpKeyword> keywords;  // in file order
    QString body;                       // HTML
};

// Largest help file the viewer reads, in bytes.
inline constexpr qint64 help_file_limit = qint64{4} * 1024 * 1024;

// Splits the bytes of a help file into its header fields and its body. Never fails: bytes that
// are not UTF-8 become replacement characters, lines that are not header lines start the body.
HelpDocument parse_help_file(const QByteArray& bytes);

// The anchor a keyword leads to, compared without regard to case; empty when no keyword matches.
// Whether the anchor exists in the body is for the viewer to check.
QString find_help_keyword(const HelpDocument& document, const QString& keyword);

// What the body may ask of the renderer. Qt's text layout takes time exponential in the depth of
// nested tables, quadratic in the depth of other nesting and in the elements of one paragraph or
// list, and quadratic in the length of a word it cannot break; a deep enough nesting overflows
// its stack. A table costs memory and time by the cells of its grid (the widest row by the rows,
// spans included), not by its elements, and one character followed by a long run of combining
// marks is laid out as one cluster, in time quadratic in the run. Real help needs a handful of
// levels, a few hundred elements, small tables and a mark or two on a letter.
inline constexpr int help_depth_limit = 24;        // elements open at once
inline constexpr int help_table_depth_limit = 4;   // tables inside tables
inline constexpr int help_element_limit = 4000;    // elements in the whole body
inline constexpr int help_word_limit = 256;        // characters of one word before a break may fall
inline constexpr int help_table_cell_limit = 4000; // cells of one table's grid
inline constexpr int help_mark_run_limit = 30;     // combining marks in a row, as stream-safe text has

// The body rewritten within those limits, ready for the renderer. Markup past a limit is
// flattened: its tags are left out and its text kept. A link element is left out (no style
// sheet is ever loaded), HTML's empty elements are closed where they stand, every element it
// opens is closed explicitly, every '<' of the result starts a tag, comments and declarations are left out, and
// a zero-width space follows every help_word_limit characters of one word. A cell whose spans
// would grow its table's grid past the limit loses its spans, and a cell or row that would grow
// it even so is flattened; combining marks past the run limit are left out. A body within the
// limits renders as it would unchanged.
QString bound_help_markup(QStringView html);
