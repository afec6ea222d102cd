// Reads the header and body of a help file from its bytes.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/help_file.h"

#include <QStringView>

namespace {

bool is_header_name(QStringView name) {
    if (name.isEmpty() || !((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z')))
        return false;
    for (QChar c : name) {
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                        c == u'-';
        if (!ok) return false;
    }
    return true;
}

void apply_header(HelpDocument& document, QStringView name, QStringView value) {
    auto is = [&](const char* known) { return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0; };
    if (is("Title")) {
        document.title = value.toString();
    } else if (is("Contents")) {
        document.contents_label = value.toString();
    } else if (is("Back")) {
        document.back_label = value.toString();
    } else if (is("Close")) {
        document.close_label = value.toString();
    } else if (is("Keyword")) {
        // "keyword = anchor"; anchors hold no '=', keywords might. Without '=' the keyword is
        // the anchor's own name.
        const qsizetype equals = value.lastIndexOf(u'=');
        const QStringView keyword = (equals < 0 ? value : value.left(equals)).trimmed();
        const QStringView anchor = (equals < 0 ? value : value.mid(equals + 1)).trimmed();
        if (!keyword.isEmpty() && !anchor.isEmpty())
            document.keywords.push_back({keyword.toString(), anchor.toString()});
    }
    // Other names are ignored, so that a newer file still opens in an older viewer.
}

}  // namespace

HelpDocument parse_help_file(const QByteArray& bytes) {
    HelpDocument document;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    // Header lines "Name: value" up to the first blank line, which is dropped. A line that is no
    // header line ends the header too and is the first line of the body.
    qsizetype position = 0;
    while (position < text.size()) {
        qsizetype end = text.indexOf(u'\n', position);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0) end = text.size();
        QStringView line = QStringView(text).mid(position, end - position);
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.trimmed().isEmpty()) {
            position = next;
            break;
        }
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0 || !is_header_name(line.left(colon))) break;
        apply_header(document, line.left(colon), line.mid(colon + 1).trimmed());
        position = next;
    }
    document.body = text.mid(position);
    return document;
}

QString find_help_keyword(const HelpDocument& document, const QString& keyword) {
    const QString wanted = keyword.trimmed();
    if (wanted.isEmpty()) return {};
    for (const HelpKeyword& entry : document.keywords)
        if (entry.keyword.compare(wanted, Qt::CaseInsensitive) == 0) return entry.anchor;
    return {};
}
