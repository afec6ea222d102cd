// The help file's header and body, and the keyword look-up.
#include "platform/help_file.h"

#include <gtest/gtest.h>

TEST(platform_help_file, ParsesHeaderAndBody) {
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
    ASSERT_EQ(document.keywords.size(), 3u);
    EXPECT_EQ(document.keywords[0].keyword, "highscores overview");
    EXPECT_EQ(document.keywords[0].anchor, "Bestenliste");
    EXPECT_EQ(document.keywords[1].keyword, "Tasten");  // without '=' the keyword names the anchor
    EXPECT_EQ(document.keywords[1].anchor, "Tasten");
    EXPECT_EQ(document.keywords[2].keyword, "a = b");  // split at the last '='
    EXPECT_EQ(document.keywords[2].anchor, "c");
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
        EXPECT_TRUE(find_help_keyword(document, "highscores overview").isEmpty() || c.keywords) << c.name;
    }
}

TEST(platform_help_file, KeywordsAreFoundWithoutRegardToCase) {
    const HelpDocument document = parse_help_file(
        "Keyword: highscores overview = highscores\n"
        "Keyword: Menüs = Tasten und Menüs\n"
        "Keyword: HIGHSCORES OVERVIEW = second\n"
        "\n");
    struct Case {
        const char* keyword;
        const char* anchor;
    };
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
