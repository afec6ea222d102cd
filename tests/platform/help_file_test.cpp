// The help file's header and body, and the keyword look-up.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/help_file.h"

#include <gtest/gtest.h>

#include "tests/platform/hostile_help_files.h"

#include <ostream>

// Tests three steps on a help file: parse_help_file splits bytes into header fields and body,
// find_help_keyword looks up an anchor in the parsed keywords, and bound_help_markup rewrites a
// body so that its nesting, tables, elements, words and mark runs stay within limits. Most markup
// cases compare the exact output. The hostile bodies have no expected text, so nesting_of recounts
// the bounded result and the counts are held against the limits. PrintTo makes GoogleTest show a
// QString as quoted text when a comparison fails.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

TEST(platform_help_file, ParsesHeaderAndBody) {
    // The input mixes a byte order mark, CRLF line ends, field names in differing case, padded
    // values and an unknown field. Literals such as "\xBC" "ck" are split because a hex escape
    // swallows every hex digit after it, and the c would become part of the number.
    const HelpDocument document = parse_help_file(
        "\xEF\xBB\xBF"
        "Title:  Kreisla '97 \xE2\x80\x93 Hilfe \r\n"
        "contents: &Inhalt\r\n"
        "BACK: &Zur\xC3\xBC" "ck\r\n"
        "Close: Schlie\xC3\x9F" "en\r\n"
        "X-Unknown: ignored\r\n"
        "Keyword: highscores overview = Bestenliste\r\n"
        "Keyword: Tasten\r\n"
        "Keyword: a = b = c\r\n"
        "Keyword:  = nothing\r\n"
        "Keyword: nothing =\r\n"
        "\r\n"
        "Note: this line is body\r\n<h1>Body</h1>\r\n");
    EXPECT_EQ(document.title, QString::fromUtf8("Kreisla '97 \xE2\x80\x93 Hilfe"));
    EXPECT_EQ(document.contents_label, "&Inhalt");
    EXPECT_EQ(document.back_label, QString::fromUtf8("&Zur\xC3\xBC" "ck"));
    EXPECT_EQ(document.close_label, QString::fromUtf8("Schlie\xC3\x9F" "en"));
    // Five Keyword lines leave three entries: the one with nothing before '=' and the one with
    // nothing after it are dropped. This has to be an ASSERT, since the lines below index the
    // list.
    ASSERT_EQ(document.keywords.size(), 3u);
    EXPECT_EQ(document.keywords[0].keyword, "highscores overview");
    EXPECT_EQ(document.keywords[0].anchor, "Bestenliste");
    EXPECT_EQ(document.keywords[1].keyword, "Tasten");  // without '=' the keyword names the anchor
    EXPECT_EQ(document.keywords[1].anchor, "Tasten");
    EXPECT_EQ(document.keywords[2].keyword, "a = b");  // split at the last '='
    EXPECT_EQ(document.keywords[2].anchor, "c");
    // The first blank line ends the header for good, so "Note:" stays body text although it has
    // the shape of a field. The body keeps its CRLF line ends.
    EXPECT_EQ(document.body, "Note: this line is body\r\n<h1>Body</h1>\r\n");
}

TEST(platform_help_file, HeaderEndsWhereTheFileStopsLookingLikeOne) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString title;
        QString body;
        size_t keywords;
    };
    // A blank line that ends the header is consumed, but a line that merely fails to look like a
    // field is kept as the start of the body. So "\nTitle: T\n" has the body "Title: T\n" and no
    // title, and "<p>body</p>" directly after a title survives whole.
    const Case cases[] = {
        {"empty file", "", "", "", 0},
        {"HTML only", "<h1>T</h1>\n<p>x</p>", "", "<h1>T</h1>\n<p>x</p>", 0},
        {"plain text only", "Just text, no header\n", "", "Just text, no header\n", 0},
        {"header without body", "Title: T\nKeyword: k = a", "T", "", 1},
        {"header without blank line", "Title: T\n<p>body</p>\n", "T", "<p>body</p>\n", 0},
        {"blank line first", "\nTitle: T\n", "", "Title: T\n", 0},
        {"name with a blank", "Not a: header\n", "", "Not a: header\n", 0},
        {"no keywords", "Title: T\n\n<p>x</p>", "T", "<p>x</p>", 0},
    };
    for (const Case& c : cases) {
        const HelpDocument document = parse_help_file(c.bytes);
        EXPECT_EQ(document.title, c.title) << c.name;
        EXPECT_EQ(document.body, c.body) << c.name;
        EXPECT_EQ(document.keywords.size(), c.keywords) << c.name;
        // A document without keywords must answer the look-up with an empty string; the row that
        // has a keyword passes through the right-hand side.
        EXPECT_TRUE(find_help_keyword(document, "highscores overview").isEmpty() || c.keywords) << c.name;
    }
}

TEST(platform_help_file, KeywordsAreFoundWithoutRegardToCase) {
    // The first and third lines differ only in case, so they are the same keyword to the look-up
    // and their order decides which anchor is found.
    const HelpDocument document = parse_help_file(
        "Keyword: highscores overview = highscores\n"
        "Keyword: Menüs = Tasten und Menüs\n"
        "Keyword: HIGHSCORES OVERVIEW = second\n"
        "\n");
    struct Case {
        const char* keyword;
        const char* anchor;
    };
    // Blanks around the wanted keyword are ignored, but those inside it count and a mere beginning
    // does not match, so "highscores" and "highscoresoverview" find nothing. "MENÜS" shows that
    // case is ignored beyond ASCII too.
    const Case cases[] = {
        {"highscores overview", "highscores"},  // the first matching line counts
        {"Highscores Overview", "highscores"},
        {"  highscores overview ", "highscores"},
        {"MENÜS", "Tasten und Menüs"},
        {"highscores", ""},
        {"highscoresoverview", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_help_keyword(document, QString::fromUtf8(c.keyword)), QString::fromUtf8(c.anchor)) << c.keyword;
}

// ---- the markup bound ---------------------------------------------------------------------------

namespace {

// Pieces must be ASCII: QLatin1String turns each byte into one character, so a UTF-8 letter would
// come out as several.
QString repeated(const char* piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i) text += QLatin1String(piece);
    return text;
}

// The nesting of a bounded body, counted the naive way its promises allow: every '<' starts a
// tag, every element but br, hr and img is closed explicitly. -1 when a promise is broken.
struct Nesting {
    // The largest number of elements open at the same time, not counting br, hr and img.
    int depth = 0;
    int tables = 0;
    // Opening tags in total, here including br, hr and img.
    int elements = 0;
};

// Keeps a stack of open names, and a closing tag must match its top.
// "<table><tr><td>x</td></tr></table>" gives depth 3, tables 1 and elements 3, while
// "<b><i>x</b></i>" gives -1 because i is still on top when b closes.
Nesting nesting_of(const QString& html) {
    Nesting most;
    std::vector<QString> open;
    int tables = 0;
    // The search goes on one character after the '<', not after the tag's '>', so an unescaped '<'
    // inside an attribute would be taken for another tag.
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        const qsizetype end = html.indexOf(u'>', at);
        if (end < 0) return {-1, -1, -1};
        const QString tag = html.mid(at + 1, end - at - 1);
        const bool closing = tag.startsWith(u'/');
        // The name runs to the first blank and is compared as written. "<br/>" would therefore be
        // the name "br/", be pushed as an open element and end in -1; the bound has to write
        // "<br>".
        const QString name = tag.mid(closing ? 1 : 0).section(u' ', 0, 0);
        if (closing) {
            if (open.empty() || open.back() != name) return {-1, -1, -1};
            if (name == u"table") --tables;
            open.pop_back();
            continue;
        }
        ++most.elements;
        if (name == u"br" || name == u"hr" || name == u"img") continue;
        open.push_back(name);
        if (name == u"table") ++tables;
        most.depth = std::max<int>(most.depth, static_cast<int>(open.size()));
        most.tables = std::max(most.tables, tables);
    }
    if (!open.empty()) return {-1, -1, -1};
    return most;
}

}  // namespace

TEST(platform_help_file, BoundWritesOutTheStructureTheRendererWouldBuild) {
    struct Case {
        const char* html;
        const char* bounded;
    };
    const Case cases[] = {
        {"<p>a <b>bold</b> &amp; &lt;plain&gt;</p>", "<p>a <b>bold</b> &amp; &lt;plain&gt;</p>"},
        {"<UL><Li>one<LI>two</ul>", "<ul><li>one</li><li>two</li></ul>"},
        {"<p>one<p>two", "<p>one</p><p>two</p>"},
        {"<table><tr><td>a<td>b<tr><td>c</table>",
         "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>"},
        {"<dl><dt>t<dd>d<dt>u</dl>", "<dl><dt>t<dd>d</dd></dt><dt>u</dt></dl>"},
        {"<b><i>x</b>y</i>", "<b><i>x</i></b>y"},               // a closing tag ends what is open inside
        {"</div>x</b>", "x"},                                    // closing tags that match nothing
        {"a<br>b<br/>c<hr>", "a<br>b<br>c<hr>"},
        {"<p/>x<b/>", "<p></p>x<b></b>"},
        {"<a name='say \"hi\"' href=#top CLASS=x>l</a>", "<a name=\"say &quot;hi&quot;\" href=\"#top\" class=\"x\">l</a>"},
        {"<a title=\"1 < 2 > 0\" bad\"name=1>t</a>", "<a title=\"1 &lt; 2 &gt; 0\">t</a>"},
        {"1 < 2 <3 <", "1 &lt; 2 &lt;3 &lt;"},
        {"a<!-- <table> -->b<!DOCTYPE html>c<?xml x?>d", "abcd"},
        {"a<!-- never ends <table>", "a"},
        {"a<b title=\"never ends", "a"},
        {"<b<i>x</b>", "<b>x</b>"},  // a tag name is letters and digits
        {"<ul><li><b>x<li>y", "<ul><li><b>x<li>y</li></b></li></ul>"},  // li nests below b, as rendered
        // A link holds nothing, and the renderer would hide what it takes to be inside it.
        {"<link rel=stylesheet href=\"help.css\"><p>shown</p>", "<p>shown</p>"},
        {"<p>a<LINK rel=stylesheet href=help.css>b</link></p>", "<p>ab</p>"},
        // HTML's other empty elements end where they stand.
        {"<meta charset=utf-8><p>x<wbr>y</p>", "<meta charset=\"utf-8\"></meta><p>x<wbr></wbr>y</p>"},
    };
    for (const Case& c : cases) EXPECT_EQ(bound_help_markup(QString::fromUtf8(c.html)), QString::fromUtf8(c.bounded)) << c.html;
}

TEST(platform_help_file, BoundFlattensWhatGoesPastItsLimits) {
    // Tables past the fourth level lose their tags and keep their text.
    const QString tables = repeated("<table><tr><td>x", 6) + repeated("</td></tr></table>", 6);
    // The two innermost of six tables lose their tags and leave blanks, so that neighbouring texts
    // do not join; simplified() keeps the number of blanks out of the comparison. The 4 is written
    // out, so this line must change along with the table depth limit.
    const QString kept = repeated("<table><tr><td>x", 4) + " x  x " + repeated("</td></tr></table>", 4);
    EXPECT_EQ(bound_help_markup(tables).simplified(), kept.simplified());

    // Inline nesting past the depth keeps its text and continues after the deep part.
    const QString deep = repeated("<b>", 30) + "core" + repeated("</b>", 30) + "<i>after</i>";
    // The dropped opening tags must take their own closing tags with them; otherwise a surplus
    // "</b>" would close an outer element too early and "core" or "after" would land at the wrong
    // depth.
    const QString bounded = bound_help_markup(deep);
    EXPECT_EQ(bounded, repeated("<b>", help_depth_limit) + "core" + repeated("</b>", help_depth_limit) + "<i>after</i>");

    // Past the element limit the rest is text.
    const QString many = repeated("<b>x</b> ", help_element_limit + 10);
    EXPECT_EQ(bound_help_markup(many), repeated("<b>x</b> ", help_element_limit) + repeated("x ", 10));

    // A word too long to break gets break opportunities; entities stay whole.
    const QString word = repeated("x", help_word_limit - 1) + "&amp;" + repeated("y", help_word_limit + 1);
    // An entity counts as one character: the x run plus "&amp;" fills exactly one word limit, so
    // the first break follows the entity. The next limit of y fills a second word, and one y is
    // left after its break.
    const QString broken = bound_help_markup(word);
    EXPECT_EQ(broken, repeated("x", help_word_limit - 1) + "&amp;" + QChar(0x200B) + repeated("y", help_word_limit) +
                          QChar(0x200B) + "y");
}

// A table's spans stay while its grid has room; past that they go back to 1, and a cell or row
// that would still grow the grid too far is flattened. Marks stay on their letter, up to a run.
TEST(platform_help_file, BoundKeepsTablesAndMarkRunsSmall) {
    // The combining acute accent; 769 in the entity case below is the same code in decimal.
    const QString acute = QString(QChar(0x0301));
    struct Case {
        const char* name;
        QString html;
        QString bounded;
    };
    // Both large tables end at 2000 columns by 2 rows, 4000 places. In the first, a third row
    // would make 6000. In the second, 1500 cells reach down into the next row, so 500 of its own
    // fill it up to 2000, and one more would make 2001 by 2. An oversized span loses only its own
    // attribute: the class beside the rowspan stays.
    const Case cases[] = {
        {"spans that fit stay as written", "<table><tr><td colspan=3 rowspan='2'>x<td>y</table>",
         "<table><tr><td colspan=\"3\" rowspan=\"2\">x</td><td>y</td></tr></table>"},
        {"a span that is no number means 1", "<table><tr><td colspan=wide>x</table>",
         "<table><tr><td colspan=\"wide\">x</td></tr></table>"},
        {"a span too wide goes back to 1", "<table><tr><td colspan=5000>x<td>y</table>",
         "<table><tr><td>x</td><td>y</td></tr></table>"},
        {"a span too tall goes back to 1", "<table><tr><td rowspan=99999 class=c>x</table>",
         "<table><tr><td class=\"c\">x</td></tr></table>"},
        {"a row past the grid is flattened",
         "<table><tr>" + repeated("<td>x", 2000) + "<tr><td>y<tr><td>z</table>",
         "<table><tr>" + repeated("<td>x</td>", 2000) + "</tr><tr><td>y</td></tr> z </table>"},
        {"cells spanned from above count in the rows below",
         "<table><tr>" + repeated("<td rowspan=2>x", 1500) + "<tr>" + repeated("<td>y", 1000) + "</table>",
         "<table><tr>" + repeated("<td rowspan=\"2\">x</td>", 1500) + "</tr><tr>" + repeated("<td>y</td>", 500) +
             repeated(" y ", 500) + "</tr></table>"},
        {"a run of marks ends at the limit", "x" + acute.repeated(help_mark_run_limit + 5) + "y",
         "x" + acute.repeated(help_mark_run_limit) + "y"},
        {"written as entities too", "x" + repeated("&#769;", help_mark_run_limit + 5) + "&#x41;",
         "x" + repeated("&#769;", help_mark_run_limit) + "&#x41;"},
        {"a break never parts a mark from its letter", repeated("x", help_word_limit) + acute + "y",
         repeated("x", help_word_limit) + acute + QChar(0x200B) + "y"},
    };
    for (const Case& c : cases) {
        const QString bounded = bound_help_markup(c.html);
        // Cells of one letter join into one long word across their tags: its breaks are not
        // what this is about.
        const QString unbroken = c.html.startsWith(u"<table>") ? QString(bounded).remove(QChar(0x200B)) : bounded;
        EXPECT_EQ(unbroken.simplified(), c.bounded.simplified()) << c.name;
        // Uses the result with its breaks still in, so a second pass must recognise the breaks of
        // the first and add none.
        EXPECT_EQ(bound_help_markup(bounded), bounded) << c.name << ": bounding twice changes it";
    }
}

TEST(platform_help_file, HostileBodiesComeOutWithinTheLimits) {
    for (const HostileHelpBody& c : hostile_help_bodies()) {
        const QString bounded = bound_help_markup(QString::fromStdString(c.body));
        const Nesting nesting = nesting_of(bounded);
        // A broken result is -1 in every count and would slip under the upper limits below; only
        // this check catches it.
        EXPECT_GE(nesting.depth, 0) << c.name << ": not well formed";
        EXPECT_LE(nesting.depth, help_depth_limit) << c.name;
        EXPECT_LE(nesting.tables, help_table_depth_limit) << c.name;
        EXPECT_LE(nesting.elements, help_element_limit) << c.name;
        int word = 0;
        int longest = 0;
        for (QChar ch : bounded) {
            // The text between a tag's angle brackets is measured like a word, and an entity
            // counts with each written character, so "&amp;" is five here but one to the bound.
            word = (ch == u'<' || ch == u'>' || ch.isSpace() || ch == QChar(0x200B)) ? 0 : word + 1;
            longest = std::max(longest, word);
        }
        EXPECT_LE(longest, help_word_limit + 40) << c.name;  // a tag's text may join a word
        EXPECT_EQ(bound_help_markup(bounded), bounded) << c.name << ": bounding twice changes it";
    }
}
