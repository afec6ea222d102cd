// A help file from any bytes: the header splits off cleanly (the body is the rest of the text),
// every keyword is a trimmed one-line name with an anchor, and looking a keyword up finds the
// anchor of the first keyword of that name, however the case or the blanks around it differ.
// The body bounded for the renderer is a fixed point of the bound, and each '<' in it opens a tag.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/help/help_file.h"

namespace {

bool one_trimmed_line(const QString& s) { return !s.isEmpty() && s == s.trimmed() && !s.contains(u'\n'); }

bool header_line_text(const QString& s) { return !s.contains(u'\n'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const HelpDocument document = parse_help_file(bytes);

    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    FUZZ_CHECK(text.endsWith(document.body));
    FUZZ_CHECK(header_line_text(document.title) && header_line_text(document.contents_label) &&
               header_line_text(document.back_label) && header_line_text(document.close_label));

    for (std::size_t i = 0; i < document.keywords.size(); ++i) {
        const HelpKeyword& entry = document.keywords[i];
        FUZZ_CHECK(one_trimmed_line(entry.keyword));
        FUZZ_CHECK(one_trimmed_line(entry.anchor));
        FUZZ_CHECK(!entry.anchor.contains(u'='));
        for (const QString& asked : {entry.keyword, entry.keyword.toUpper(), entry.keyword.toLower(),
                                     QStringLiteral(" \t") + entry.keyword + QStringLiteral("  ")}) {
            // A change of case may make the keyword another one (letters whose case differs in
            // length); the first keyword that matches wins.
            const QString wanted = asked.trimmed();
            if (wanted.compare(entry.keyword, Qt::CaseInsensitive) != 0)
                continue;
            const QString anchor = find_help_keyword(document, asked);
            bool earlier = false;
            for (std::size_t j = 0; j <= i && !earlier; ++j)
                earlier = document.keywords[j].anchor == anchor &&
                          document.keywords[j].keyword.compare(wanted, Qt::CaseInsensitive) == 0;
            FUZZ_CHECK(earlier);
        }
    }
    // Lookups of what the file holds, the way the viewer is asked, never fail loudly.
    FUZZ_CHECK(find_help_keyword(document, QString()).isEmpty());
    FUZZ_CHECK(find_help_keyword(document, QStringLiteral("  ")).isEmpty());
    find_help_keyword(document, document.body.left(64));

    const QString bounded = bound_help_markup(document.body);
    FUZZ_CHECK(bound_help_markup(bounded) == bounded);
    for (qsizetype at = bounded.indexOf(u'<'); at >= 0; at = bounded.indexOf(u'<', at + 1)) {
        const QChar next = at + 1 < bounded.size() ? bounded[at + 1] : QChar();
        FUZZ_CHECK(next.isLetter() || next == u'/');
        FUZZ_CHECK(bounded.indexOf(u'>', at) > at);
    }
    return 0;
}
