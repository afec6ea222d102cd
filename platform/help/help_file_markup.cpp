// Rewrites a help body so that the text renderer lays it out in bounded time and stack.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/help_file.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace {

constexpr QChar zero_width_space(0x200B);

struct OpenElement {
    QString name;  // lower case
    bool kept;     // written out; a dropped element's content is flattened
};

bool is_letter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool is_blank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Elements that never hold content, in our output and in the renderer alike.
bool is_void(const QString& name) { return name == u"br" || name == u"hr" || name == u"img"; }

// HTML's other elements that never hold content. The renderer does not know them for such and
// would put what follows inside them, so they are closed where they stand.
bool is_empty_element(const QString& name) {
    static const char* const names[] = {"area", "base",  "col",    "embed", "input",
                                        "meta", "param", "source", "track", "wbr"};
    for (const char* known : names)
        if (name == QLatin1String(known)) return true;
    return false;
}

// A link to a style sheet or another document is left out: the viewer loads none, and the
// renderer hides whatever it takes to be inside the link, to the end of the page at the top level.
bool is_left_out(const QString& name) { return name == u"link"; }

// Elements whose tags separate words: flattened, they leave a blank behind.
bool is_block(const QString& name) {
    static const char* const names[] = {"p",  "div", "br", "hr", "li", "ul", "ol", "dl", "dt", "dd", "table",
                                        "tr", "td",  "th", "h1", "h2", "h3", "h4", "h5", "h6", "pre",
                                        "blockquote", "thead", "tbody", "tfoot", "caption", "center"};
    for (const char* known : names)
        if (name == QLatin1String(known)) return true;
    return false;
}

bool is_attribute_name(QStringView name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!is_letter(c) && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'_' && c != u':') return false;
    return true;
}

struct Tag {
    bool closing = false;
    bool self_closed = false;  // written <name/>
    QString name;
    QString attributes;  // written out again, each as ` name="value"`
    // A cell's spans, kept apart from the other attributes: they are written out only when the
    // table's grid has room for them.
    QString colspan_text;  // the attribute's value, escaped; empty when not given
    QString rowspan_text;
    int colspan = 1;  // as the renderer reads the value: a number, at least 1
    int rowspan = 1;
};

// The grid of a table being written: its rows so far, the cells of the current row, and the
// cells that reach into later rows by their row spans.
struct TableGrid {
    int rows = 0;
    int row_cells = 0;  // columns taken in the current row, by its own cells and by spans from above
    qint64 widest = 0;
    qint64 tallest = 0;  // rows, including those that spans reach
    struct Reach {
        int last_row;  // the last row (counted from 1) the cell covers
        int columns;
    };
    std::vector<Reach> reaching;  // cells of earlier rows whose row span covers later rows
};

// The rewrite in progress.
struct Bounding {
    QStringView in;
    qsizetype at = 0;
    QString out;
    std::vector<OpenElement> stack;
    QHash<QString, int> open_by_name;  // so that a closing tag that matches nothing costs nothing
    int kept_depth = 0;
    int table_depth = 0;  // kept tables open
    int dropped = 0;      // dropped elements open
    int elements = 0;     // elements written
    int word = 0;         // characters since the last place a line may break
    int marks = 0;        // combining marks in a row, up to the last character written
    std::vector<TableGrid> grids;  // of the kept tables open, innermost last
};

void text_char(Bounding& w, QChar c, bool joins);
void text_char(Bounding& w, QChar c) { text_char(w, c, c.isLowSurrogate() || c.isMark()); }

const OpenElement* top(const Bounding& w) { return w.stack.empty() ? nullptr : &w.stack.back(); }

bool within_mark_run(Bounding& w, bool mark);

void blank_for(Bounding& w, const QString& name) {
    if (!is_block(name)) return;
    within_mark_run(w, false);
    text_char(w, u' ');
}

// joins: the character belongs to the one before it (a mark on its letter, the second half of a
// surrogate pair), so no break may fall between them.
void text_char(Bounding& w, QChar c, bool joins) {
    if (is_blank(c) || c == zero_width_space) {
        w.word = 0;
    } else if (w.word >= help_word_limit && !joins) {
        w.out += zero_width_space;
        w.word = 0;
    }
    if (!is_blank(c) && c != zero_width_space) ++w.word;
    if (c == u'<')
        w.out += QLatin1String("&lt;");
    else
        w.out += c;
}

// Whether the next character, a combining mark or not, is written: a run of marks ends at the
// limit, and any other character starts counting again.
bool within_mark_run(Bounding& w, bool mark) {
    if (!mark) {
        w.marks = 0;
        return true;
    }
    if (w.marks >= help_mark_run_limit) return false;
    ++w.marks;
    return true;
}

// The character a numeric entity ("#769", "#x301") stands for; 0 for a named or broken one.
char32_t numeric_entity(QStringView name) {
    if (name.size() < 2 || name[0] != u'#') return 0;
    bool ok = false;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const uint value = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    return ok && value <= 0x10FFFF ? value : 0;
}

// An entity counts as one character of its word and is never split.
void entity_or_ampersand(Bounding& w) {
    qsizetype end = w.at + 1;
    while (end < w.in.size() && end - w.at <= 32 && (is_letter(w.in[end]) || w.in[end].isDigit() || w.in[end] == u'#'))
        ++end;
    if (end < w.in.size() && end > w.at + 1 && w.in[end] == u';') {
        const char32_t stands_for = numeric_entity(w.in.mid(w.at + 1, end - w.at - 1));
        const bool mark = stands_for != 0 && QChar::isMark(stands_for);
        if (within_mark_run(w, mark)) {
            text_char(w, u'&', mark);
            w.out += w.in.mid(w.at + 1, end - w.at);
        }
        w.at = end + 1;
    } else {
        within_mark_run(w, false);
        text_char(w, u'&');
        ++w.at;
    }
}

// A span's value as the renderer reads it: a whole number, and at least 1.
int span_value(QStringView value) {
    bool ok = false;
    const int span = value.toInt(&ok);
    return ok && span > 1 ? span : 1;
}

// At '<' followed by a letter or "/letter"; false at a tag that never ends.
bool read_tag(Bounding& w, Tag& tag) {
    qsizetype i = w.at + 1;
    if (w.in[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype name_start = i;
    while (i < w.in.size() && (is_letter(w.in[i]) || (w.in[i] >= u'0' && w.in[i] <= u'9'))) ++i;
    tag.name = w.in.mid(name_start, i - name_start).toString().toLower();
    for (;;) {
        while (i < w.in.size() && is_blank(w.in[i])) ++i;
        if (i >= w.in.size()) return false;
        if (w.in[i] == u'>') break;
        if (w.in[i] == u'/') {
            tag.self_closed = true;
            ++i;
            continue;
        }
        const qsizetype attribute_start = i;
        while (i < w.in.size() && !is_blank(w.in[i]) && w.in[i] != u'=' && w.in[i] != u'>') ++i;
        const QStringView attribute = w.in.mid(attribute_start, i - attribute_start);
        while (i < w.in.size() && is_blank(w.in[i])) ++i;
        QStringView value;
        bool has_value = false;
        if (i < w.in.size() && w.in[i] == u'=') {
            ++i;
            while (i < w.in.size() && is_blank(w.in[i])) ++i;
            if (i >= w.in.size()) return false;
            has_value = true;
            if (w.in[i] == u'"' || w.in[i] == u'\'') {
                const QChar quote = w.in[i];
                const qsizetype end = w.in.indexOf(quote, i + 1);
                if (end < 0) return false;
                value = w.in.mid(i + 1, end - i - 1);
                i = end + 1;
            } else {
                const qsizetype value_start = i;
                while (i < w.in.size() && !is_blank(w.in[i]) && w.in[i] != u'>') ++i;
                value = w.in.mid(value_start, i - value_start);
            }
        }
        tag.self_closed = false;  // only a '/' right before the '>' closes the tag
        if (tag.closing || !is_attribute_name(attribute)) continue;
        const QString attribute_name = attribute.toString().toLower();
        QString escaped;
        for (QChar c : value) {
            if (c == u'"')
                escaped += QLatin1String("&quot;");
            else if (c == u'<')
                escaped += QLatin1String("&lt;");
            else if (c == u'>')
                escaped += QLatin1String("&gt;");
            else
                escaped += c;
        }
        if (attribute_name == u"colspan" || attribute_name == u"rowspan") {
            // Without a value, or with one that is no number, a span is 1, as left out.
            const bool column = attribute_name == u"colspan";
            (column ? tag.colspan : tag.rowspan) = has_value ? span_value(value) : 1;
            (column ? tag.colspan_text : tag.rowspan_text) = has_value ? escaped : QString();
            continue;
        }
        tag.attributes += u' ';
        tag.attributes += attribute_name;
        if (!has_value) continue;
        tag.attributes += QLatin1String("=\"") + escaped + u'"';
    }
    w.at = i + 1;
    return true;
}

void push(Bounding& w, const QString& name, bool kept) {
    w.stack.push_back({name, kept});
    ++w.open_by_name[name];
}

void pop_top(Bounding& w) {
    const OpenElement& element = w.stack.back();
    if (element.kept) {
        w.out += QLatin1String("</") + element.name + u'>';
        --w.kept_depth;
        if (element.name == u"table") {
            --w.table_depth;
            w.grids.pop_back();
        }
    } else {
        --w.dropped;
        blank_for(w, element.name);
    }
    if (--w.open_by_name[element.name] == 0) w.open_by_name.remove(element.name);
    w.stack.pop_back();
}

void pop_while_not(Bounding& w, std::initializer_list<const char*> parents) {
    while (!w.stack.empty()) {
        for (const char* parent : parents)
            if (w.stack.back().name == QLatin1String(parent)) return;
        pop_top(w);
    }
}

// The cells of a grid as wide and as tall as given.
qint64 grid_cells(qint64 wide, qint64 tall) { return wide * tall; }

// A new row of the innermost table, if its grid has room for it: the cells that earlier rows
// reach into it with their spans come first.
bool row_fits(const TableGrid& grid) {
    return grid_cells(std::max<qint64>(grid.widest, 1), std::max<qint64>(grid.tallest, grid.rows + 1)) <=
           help_table_cell_limit;
}

void start_row(TableGrid& grid) {
    ++grid.rows;
    grid.tallest = std::max<qint64>(grid.tallest, grid.rows);
    grid.row_cells = 0;
    std::erase_if(grid.reaching, [&](const TableGrid::Reach& reach) { return reach.last_row < grid.rows; });
    for (const TableGrid::Reach& reach : grid.reaching) grid.row_cells += reach.columns;
    grid.widest = std::max<qint64>(grid.widest, grid.row_cells);
}

// Whether a cell with these spans leaves the grid within the limit.
bool cell_fits(const TableGrid& grid, int colspan, int rowspan) {
    const qint64 wide = std::max<qint64>(grid.widest, qint64{grid.row_cells} + colspan);
    const qint64 tall = std::max<qint64>(grid.tallest, qint64{grid.rows} - 1 + rowspan);
    return grid_cells(wide, tall) <= help_table_cell_limit;
}

void add_cell(TableGrid& grid, int colspan, int rowspan) {
    grid.row_cells += colspan;
    grid.widest = std::max<qint64>(grid.widest, grid.row_cells);
    grid.tallest = std::max<qint64>(grid.tallest, qint64{grid.rows} - 1 + rowspan);
    if (rowspan > 1) grid.reaching.push_back({grid.rows - 1 + rowspan, colspan});
}

// The innermost kept table's grid when the element about to open is a row or a cell of it; the
// element on top of the stack is then that table (or its section) or the row.
TableGrid* grid_for(Bounding& w, const QString& name) {
    if (w.grids.empty() || !top(w) || !top(w)->kept) return nullptr;
    if (name == u"tr") return &w.grids.back();
    if ((name == u"td" || name == u"th") && top(w)->name == u"tr") return &w.grids.back();
    return nullptr;
}

void open(Bounding& w, const Tag& tag) {
    const QString& name = tag.name;
    if (is_left_out(name)) return;
    // The closings the renderer implies, made explicit, so that what it builds never nests
    // deeper than what is counted here.
    if ((name == u"p" || name == u"li") && top(w) && top(w)->name == name)
        pop_top(w);
    else if (name == u"td" || name == u"th")
        pop_while_not(w, {"tr"});
    else if (name == u"tr")
        pop_while_not(w, {"table", "thead", "tbody", "tfoot"});
    else if (name == u"thead" || name == u"tbody" || name == u"tfoot" || name == u"caption")
        pop_while_not(w, {"table"});
    else if (name == u"dt")
        pop_while_not(w, {"dl"});
    else if (name == u"dd")
        pop_while_not(w, {"dt", "dl"});

    const bool is_table = name == u"table";
    bool keep = w.dropped == 0 && w.elements < help_element_limit &&
                (is_void(name) || w.kept_depth < help_depth_limit) &&
                (!is_table || w.table_depth < help_table_depth_limit);
    // A row or a cell only where the table's grid has room for it; a cell's spans only where
    // there is room for them too.
    QString spans;
    TableGrid* grid = keep ? grid_for(w, name) : nullptr;
    if (grid && name == u"tr") {
        keep = row_fits(*grid);
        if (keep) start_row(*grid);
    } else if (grid) {
        int colspan = tag.colspan;
        int rowspan = tag.rowspan;
        if (!cell_fits(*grid, colspan, rowspan)) colspan = rowspan = 1;
        keep = cell_fits(*grid, colspan, rowspan);
        if (keep) {
            add_cell(*grid, colspan, rowspan);
            // As written, unless taken back to 1.
            if (colspan == tag.colspan && !tag.colspan_text.isEmpty())
                spans += QLatin1String(" colspan=\"") + tag.colspan_text + u'"';
            if (rowspan == tag.rowspan && !tag.rowspan_text.isEmpty())
                spans += QLatin1String(" rowspan=\"") + tag.rowspan_text + u'"';
        }
    }
    if (is_void(name) || is_empty_element(name)) {
        if (keep) {
            w.out += u'<' + name + tag.attributes + u'>';
            if (is_empty_element(name)) w.out += QLatin1String("</") + name + u'>';
            ++w.elements;
        } else {
            blank_for(w, name);
        }
        return;
    }
    if (!keep) {
        blank_for(w, name);
        push(w, name, false);
        ++w.dropped;
        if (tag.self_closed) pop_top(w);
        return;
    }
    w.out += u'<' + name + tag.attributes + spans + u'>';
    ++w.elements;
    push(w, name, true);
    ++w.kept_depth;
    if (is_table) {
        ++w.table_depth;
        w.grids.emplace_back();
    }
    if (tag.self_closed) pop_top(w);
}

void close(Bounding& w, const QString& name) {
    // As the renderer does: the nearest open element of that name, and whatever is open inside
    // it, ends; a closing tag that matches none is ignored.
    if (!w.open_by_name.contains(name)) return;
    for (auto it = w.stack.rbegin(); it != w.stack.rend(); ++it) {
        if (it->name != name) continue;
        const std::size_t keep = w.stack.size() - static_cast<std::size_t>(it - w.stack.rbegin()) - 1;
        while (w.stack.size() > keep) pop_top(w);
        return;
    }
}

QString run(Bounding& w) {
    while (w.at < w.in.size()) {
        const QChar c = w.in[w.at];
        if (c == u'&') {
            entity_or_ampersand(w);
            continue;
        }
        if (c != u'<') {
            const bool pair = c.isHighSurrogate() && w.at + 1 < w.in.size() && w.in[w.at + 1].isLowSurrogate();
            const bool mark = pair ? QChar::isMark(QChar::surrogateToUcs4(c, w.in[w.at + 1])) : c.isMark();
            if (within_mark_run(w, mark)) {
                text_char(w, c, mark);
                if (pair) text_char(w, w.in[w.at + 1], true);
            }
            w.at += pair ? 2 : 1;
            continue;
        }
        const QStringView rest = w.in.mid(w.at);
        if (rest.startsWith(QLatin1String("<!--"))) {
            const qsizetype end = w.in.indexOf(QLatin1String("-->"), w.at + 4);
            w.at = end < 0 ? w.in.size() : end + 3;
            continue;
        }
        if (rest.size() >= 2 && (rest[1] == u'!' || rest[1] == u'?')) {
            const qsizetype end = w.in.indexOf(u'>', w.at);
            w.at = end < 0 ? w.in.size() : end + 1;
            continue;
        }
        const bool tag_start = (rest.size() >= 2 && is_letter(rest[1])) ||
                               (rest.size() >= 3 && rest[1] == u'/' && is_letter(rest[2]));
        if (!tag_start) {
            within_mark_run(w, false);
            text_char(w, c);
            ++w.at;
            continue;
        }
        Tag tag;
        if (!read_tag(w, tag)) break;  // a tag that never ends shows nothing, as in the renderer
        if (tag.closing)
            close(w, tag.name);
        else
            open(w, tag);
    }
    while (!w.stack.empty()) pop_top(w);
    return w.out;
}

}  // namespace

QString bound_help_markup(QStringView html) {
    Bounding w;
    w.in = html;
    w.out.reserve(html.size() + html.size() / 16);
    return run(w);
}
