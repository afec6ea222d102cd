// Rewrites a help body so that the text renderer lays it out in bounded time and stack.
#include "platform/help_file.h"

#include <QHash>
#include <QStringView>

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
};

void text_char(Bounding& w, QChar c);

const OpenElement* top(const Bounding& w) { return w.stack.empty() ? nullptr : &w.stack.back(); }

void blank_for(Bounding& w, const QString& name) {
    if (is_block(name)) text_char(w, u' ');
}

void text_char(Bounding& w, QChar c) {
    if (is_blank(c) || c == zero_width_space) {
        w.word = 0;
    } else if (w.word >= help_word_limit) {
        w.out += zero_width_space;
        w.word = 0;
    }
    if (!is_blank(c) && c != zero_width_space) ++w.word;
    if (c == u'<')
        w.out += QLatin1String("&lt;");
    else
        w.out += c;
}

// An entity counts as one character of its word and is never split.
void entity_or_ampersand(Bounding& w) {
    qsizetype end = w.at + 1;
    while (end < w.in.size() && end - w.at <= 32 && (is_letter(w.in[end]) || w.in[end].isDigit() || w.in[end] == u'#'))
        ++end;
    if (end < w.in.size() && end > w.at + 1 && w.in[end] == u';') {
        text_char(w, u'&');
        w.out += w.in.mid(w.at + 1, end - w.at);
        w.at = end + 1;
    } else {
        text_char(w, u'&');
        ++w.at;
    }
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
        tag.attributes += u' ';
        tag.attributes += attribute.toString().toLower();
        if (!has_value) continue;
        tag.attributes += QLatin1String("=\"");
        for (QChar c : value) {
            if (c == u'"')
                tag.attributes += QLatin1String("&quot;");
            else if (c == u'<')
                tag.attributes += QLatin1String("&lt;");
            else if (c == u'>')
                tag.attributes += QLatin1String("&gt;");
            else
                tag.attributes += c;
        }
        tag.attributes += u'"';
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
        if (element.name == u"table") --w.table_depth;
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

void open(Bounding& w, const Tag& tag) {
    const QString& name = tag.name;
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
    const bool keep = w.dropped == 0 && w.elements < help_element_limit &&
                      (is_void(name) || w.kept_depth < help_depth_limit) &&
                      (!is_table || w.table_depth < help_table_depth_limit);
    if (is_void(name)) {
        if (keep) {
            w.out += u'<' + name + tag.attributes + u'>';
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
    w.out += u'<' + name + tag.attributes + u'>';
    ++w.elements;
    push(w, name, true);
    ++w.kept_depth;
    if (is_table) ++w.table_depth;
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
            text_char(w, c);
            ++w.at;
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
