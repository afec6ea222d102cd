// The help window: opening at the contents or a keyword, links, files it refuses, the game's own help files.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/help_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/platform/hostile_help_files.h"
#include "tests/support/help_window.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

const fs::path help_folder = fs::path(__FILE__).parent_path().parent_path().parent_path() / "resources" / "help";

QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }
std::string bpath(const fs::path& p) { return p.string(); }

// A help file long enough to scroll: contents with links, then topics of many paragraphs each.
std::string sample_help(const std::string& header) {
    const char* topics[] = {"rules", "highscores overview", "Tasten und Menüs", "files"};
    std::string body = "<h1><a name=\"top\">Sample</a></h1>\n<ul>\n";
    for (const char* topic : topics) body += std::string("<li><a href=\"#") + topic + "\">" + topic + "</a></li>\n";
    body += "</ul>\n";
    for (const char* topic : topics) {
        body += std::string("<h2><a name=\"") + topic + "\">Topic " + topic + "</a></h2>\n";
        for (int i = 0; i < 25; ++i) body += "<p>Paragraph " + std::to_string(i) + " of " + topic + ".</p>\n";
    }
    return header + "\n" + body;
}

const std::string sample_header =
    "Title: Sample \xE2\x80\x93 Help\n"
    "Contents: &Inhalt\n"
    "Keyword: highscores overview = highscores overview\n"
    "Keyword: keys = Tasten und Menüs\n"
    "Keyword: ghost = no such anchor\n";

QTextBrowser* browser() { return help_window() ? help_window()->findChild<QTextBrowser*>() : nullptr; }
QPushButton* button(const char* name) { return help_window()->findChild<QPushButton*>(name); }
int scroll_position() { return browser()->verticalScrollBar()->value(); }

// Where the anchor's line stands in the visible part of the browser; INT_MIN when the document
// has no such anchor.
int anchor_top_in_view(const QString& name) {
    QTextDocument* document = browser()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name)) {
                QTextCursor cursor(document);
                cursor.setPosition(it.fragment().position());
                return browser()->cursorRect(cursor).top();
            }
    return INT_MIN;
}

// The viewer has scrolled to the anchor: its line is at the top of the view, or the view is at
// the end of the document with the line in sight.
void expect_at_anchor(const QString& name) {
    const int top = anchor_top_in_view(name);
    ASSERT_NE(top, INT_MIN) << name.toStdString();
    QScrollBar* bar = browser()->verticalScrollBar();
    if (bar->value() < bar->maximum())
        EXPECT_LE(std::abs(top), 2) << name.toStdString();
    else
        EXPECT_TRUE(top >= -2 && top < browser()->viewport()->height()) << name.toStdString();
    EXPECT_GT(bar->value(), 0) << name.toStdString();
}

// Lets the window system's queued events (activation above all) arrive, as they would before
// a person's next key press.
void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void press_key(QWindow* window, int key) {
    settle();
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier);
}

// What the renderer built that costs it by size: the cells of its largest table grid, and its
// longest run of combining marks.
struct RendererLoad {
    qint64 table_cells = 0;
    int mark_run = 0;
};

RendererLoad renderer_load(const QTextDocument& document) {
    RendererLoad load;
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        if (const QTextTable* table = cursor.currentTable())
            load.table_cells = std::max(load.table_cells, qint64{table->rows()} * table->columns());
    }
    int run = 0;
    const QString text = document.toPlainText();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const bool mark = pair ? QChar::isMark(QChar::surrogateToUcs4(text[i], text[i + 1])) : text[i].isMark();
        run = mark ? run + 1 : 0;
        load.mark_run = std::max(load.mark_run, run);
        if (pair) ++i;
    }
    return load;
}

QStringList links_in(const QTextDocument& document) {
    QStringList links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty() && !links.contains(href)) links << href;
        }
    return links;
}

}  // namespace

TEST(platform_help_viewer, GarbageBytesNeverBreakTheParserOrTheViewer) {
    TempHome home;
    std::mt19937 random(97);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes(static_cast<int>(random() % 600), '\0');
        for (char& byte : bytes) byte = static_cast<char>(random() % 4 == 0 ? ":\n =<>"[random() % 6] : random());
        if (round % 3 == 0) bytes.prepend("Title: x\nKeyword: k = a\n");
        const HelpDocument document = parse_help_file(bytes);
        EXPECT_LE(document.body.size(), bytes.size()) << round;
        if (round % 30 == 0) {
            write_bytes(home.work / "garbage.hlp", bytes.toStdString());
            open_help_keyword(nullptr, bpath(home.work / "garbage.hlp"), "k");
            ASSERT_TRUE(help_window()->isVisible()) << round;
        }
    }
}

// ---- the viewer ---------------------------------------------------------------------------------

TEST(platform_help_viewer, OpensAtTheContentsOrAtAKeywordsTopic) {
    TempHome home;
    write_bytes(home.work / "sample.hlp", sample_help(sample_header));
    const std::string path = bpath(home.work / "sample.hlp");

    open_help_keyword(nullptr, path, "HIGHSCORES overview");
    QWidget* window = help_window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Sample \xE2\x80\x93 Help"));
    EXPECT_EQ(button("contents")->text(), "&Inhalt");
    EXPECT_EQ(button("back")->text(), "&Back");  // the file names no label for it
    expect_at_anchor("highscores overview");

    open_help_keyword(nullptr, path, "keys");  // an anchor with blanks and an umlaut
    EXPECT_EQ(help_window(), window) << "one window, reused";
    expect_at_anchor(QString::fromUtf8("Tasten und Menüs"));

    for (const char* keyword : {"unknown", "ghost", ""}) {
        open_help_keyword(nullptr, path, "keys");
        open_help_keyword(nullptr, path, keyword);
        EXPECT_EQ(scroll_position(), 0) << "contents for " << keyword;
    }
    open_help_keyword(nullptr, path, "keys");
    open_help_contents(nullptr, path);
    EXPECT_EQ(scroll_position(), 0);

    write_bytes(home.work / "sample.hlp", sample_help(""));  // read afresh at every call
    open_help_contents(nullptr, path);
    EXPECT_EQ(window->windowTitle(), "sample.hlp");
    EXPECT_EQ(button("contents")->text(), "&Contents");
}

TEST(platform_help_viewer, FilesItCannotShowAreReportedInItsWindow) {
    TempHome home;
    fs::create_directory(home.work / "folder.hlp");
    ASSERT_EQ(mkfifo((home.work / "pipe.hlp").c_str(), 0600), 0);  // reading it would block
    {
        write_bytes(home.work / "huge.hlp", "");
        fs::resize_file(home.work / "huge.hlp", help_file_limit + 1);
    }
    write_bytes(home.work / "locked.hlp", sample_help(sample_header));
    fs::permissions(home.work / "locked.hlp", fs::perms::none);
    struct Case {
        const char* name;
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"missing", bpath(home.work / "missing.hlp"), "Hilfedatei nicht gefunden / Help file not found: "},
        {"empty path", "", "Hilfedatei nicht gefunden / Help file not found: "},
        {"directory", bpath(home.work / "folder.hlp"), "Hilfedatei nicht lesbar / Help file cannot be read: "},
        {"pipe", bpath(home.work / "pipe.hlp"), "Hilfedatei nicht lesbar / Help file cannot be read: "},
        {"too large", bpath(home.work / "huge.hlp"), "Hilfedatei nicht lesbar / Help file cannot be read: "},
        {"unreadable", bpath(home.work / "locked.hlp"), "Hilfedatei nicht lesbar / Help file cannot be read: "},
    };
    for (const Case& c : cases) {
        if (std::string(c.name) == "unreadable" && geteuid() == 0) continue;  // root reads anything
        open_help_keyword(nullptr, c.path, "highscores overview");
        ASSERT_NE(help_window(), nullptr) << c.name;
        EXPECT_TRUE(help_window()->isVisible()) << c.name;
        EXPECT_EQ(help_window()->windowTitle(), "Hilfe / Help") << c.name;
        EXPECT_EQ(browser()->toPlainText(), c.message + QString::fromStdString(c.path)) << c.name;
        EXPECT_FALSE(button("contents")->isVisible()) << c.name;
    }
    // A good file afterwards shows normally again.
    write_bytes(home.work / "good.hlp", sample_help(sample_header));
    open_help_contents(nullptr, bpath(home.work / "good.hlp"));
    EXPECT_TRUE(button("contents")->isVisible());
    EXPECT_NE(browser()->toPlainText().indexOf("Paragraph 3 of rules"), -1);
}

TEST(platform_help_viewer, FollowsLinksWithinTheFileOnlyAndGoesBack) {
    TempHome home;
    write_bytes(home.work / "other.hlp", "Title: Other\n\n<p>OTHER FILE</p>");
    const std::string links =
        "<p><a href=\"other.hlp\">file</a> <a href=\"other.hlp#rules\">file anchor</a> "
        "<a href=\"http://example.invalid/#rules\">web</a> <a href=\"mailto:a@b.invalid\">mail</a> "
        "<a href=\"file:///etc/passwd\">local</a> <a href=\"#nowhere\">nowhere</a></p>\n";
    write_bytes(home.work / "sample.hlp", "Title: T\n\n" + links + sample_help("").substr(1));
    open_help_contents(nullptr, bpath(home.work / "sample.hlp"));
    const QString text = browser()->toPlainText();

    for (const char* href : {"other.hlp", "other.hlp#rules", "http://example.invalid/#rules", "mailto:a@b.invalid",
                             "file:///etc/passwd", "#nowhere"}) {
        emit browser()->anchorClicked(QUrl(href));
        EXPECT_EQ(scroll_position(), 0) << href;
        EXPECT_EQ(browser()->toPlainText(), text) << href;
        EXPECT_FALSE(button("back")->isEnabled()) << href;
    }

    emit browser()->anchorClicked(QUrl("#highscores overview"));
    expect_at_anchor("highscores overview");
    const int at_highscores = scroll_position();
    emit browser()->anchorClicked(QUrl("#FILES"));  // a link's target is found without regard to case
    expect_at_anchor("files");
    button("contents")->click();
    EXPECT_EQ(scroll_position(), 0);
    button("back")->click();
    expect_at_anchor("files");
    button("back")->click();
    EXPECT_EQ(scroll_position(), at_highscores);
    button("back")->click();
    EXPECT_EQ(scroll_position(), 0);
    EXPECT_FALSE(button("back")->isEnabled());
}

TEST(platform_help_viewer, LoadsNoImageOrOtherResource) {
    TempHome home;
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(qpath(home.work / "picture.png")));
    const QString absolute = QUrl::fromLocalFile(qpath(home.work / "picture.png")).toString();
    write_bytes(home.work / "sample.hlp", "Title: T\n\n<p><img src=\"picture.png\"><img src=\"" +
                                              absolute.toStdString() + "\"><img src=\"/dev/zero\"></p>");
    open_help_contents(nullptr, bpath(home.work / "sample.hlp"));
    const QImage shown = browser()->viewport()->grab().toImage();  // lays out and draws the images
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_NE(shown.pixel(x, y), qRgb(255, 0, 0)) << "the picture was drawn, at " << x << "," << y;
    for (const QString& source : {QString("picture.png"), absolute, QString("/dev/zero")}) {
        const QVariant resource = browser()->document()->resource(QTextDocument::ImageResource, QUrl(source));
        EXPECT_NE(qvariant_cast<QImage>(resource).size(), picture.size()) << source.toStdString();
    }
}

// A style sheet linked at the top of the body, or inside a paragraph, is neither loaded nor hides
// the text after it.
TEST(platform_help_viewer, ShowsTheTextAfterALinkedStyleSheet) {
    TempHome home;
    write_bytes(home.work / "help.css", "p { color: #ff0000; background: #ff0000 }\n");
    const std::string bodies[] = {
        "<link rel=\"stylesheet\" href=\"help.css\">\n<h1>Top</h1>\n<p>First words.</p>\n<p>Second words.</p>\n",
        "<h1>Top</h1>\n<p>First <link rel=stylesheet href=help.css>words.</p>\n<p>Second words.</p>\n",
    };
    for (const std::string& body : bodies) {
        write_bytes(home.work / "sample.hlp", "Title: T\n\n" + body);
        open_help_contents(nullptr, bpath(home.work / "sample.hlp"));
        EXPECT_EQ(browser()->document()->toPlainText().simplified(), QStringLiteral("Top First words. Second words.")) << body;
        const QImage shown = browser()->viewport()->grab().toImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_NE(shown.pixel(x, y), qRgb(255, 0, 0)) << "the style sheet was applied, at " << x << "," << y;
        help_window()->close();
    }
}

// The game's dialogs are modal to the game window and name the game window as the help's owner;
// the help must still take keys and clicks, stay open when the dialog ends, and hand the keyboard
// back to whichever window opened it.
TEST(platform_help_viewer, StaysUsableBesideAWindowModalDialogAndHandsTheFocusBack) {
    TempHome home;
    write_bytes(home.work / "sample.hlp", sample_help(sample_header));
    const std::string path = bpath(home.work / "sample.hlp");

    QWidget game;
    game.resize(300, 200);
    game.show();
    game.activateWindow();
    settle();
    open_help_contents(&game, path);
    settle();
    EXPECT_EQ(help_window()->parentWidget(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), help_window());
    press_key(help_window()->windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &game) << "the game gets the keyboard back";

    open_help_contents(&game, path);  // open before the dialog, as when F5 follows F1
    auto* dialog = new QDialog(&game);
    dialog->setWindowModality(Qt::WindowModal);
    bool scrolled_open_before = false, scrolled = false, back_at_contents = false, dialog_active = false,
         help_active_again = false;
    QTimer::singleShot(0, dialog, [&] {
        dialog->activateWindow();
        settle();
        help_window()->activateWindow();  // the player clicks into it
        press_key(help_window()->windowHandle(), Qt::Key_PageDown);
        scrolled_open_before = scroll_position() > 0;
        open_help_keyword(&game, path, "highscores overview");
        settle();
        const int at_topic = scroll_position();
        press_key(help_window()->windowHandle(), Qt::Key_PageDown);
        scrolled = scroll_position() > at_topic;
        settle();
        QTest::mouseClick(button("contents"), Qt::LeftButton);  // "&Inhalt"
        back_at_contents = scroll_position() == 0;

        press_key(help_window()->windowHandle(), Qt::Key_Escape);
        settle();
        dialog_active = dialog->isVisible() && QApplication::activeWindow() == dialog;
        open_help_contents(&game, path);  // opened again: raised and active above the dialog
        settle();
        help_active_again = QApplication::activeWindow() == help_window();
        dialog->accept();
    });
    dialog->exec();
    EXPECT_TRUE(scrolled_open_before);
    EXPECT_TRUE(scrolled);
    EXPECT_TRUE(back_at_contents);
    EXPECT_TRUE(dialog_active) << "the dialog gets the keyboard back";
    EXPECT_TRUE(help_active_again);
    delete dialog;
    settle();
    EXPECT_TRUE(help_window()->isVisible()) << "the help outlives the dialog";
    press_key(help_window()->windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &game);
}

// The game runs on while the help is open, so the help opens beside it: right where the screen
// has room, else left, over it only when neither side has room; always on the screen.
TEST(platform_help_viewer, FirstOpensBesideItsOwner) {
    const QRect screen(0, 0, 1280, 1024);
    const QSize help(562, 625);  // 560 x 600 in a frame
    struct Case {
        const char* name;
        QRect owner;
        QRect frame;
    };
    const Case cases[] = {
        {"room on the right", QRect(100, 200, 390, 466), QRect(490, 120, 562, 625)},
        {"room on the left only", QRect(700, 200, 390, 466), QRect(138, 120, 562, 625)},
        {"no room beside, over its middle", QRect(400, 100, 600, 500), QRect(419, 37, 562, 625)},
        {"beside, kept on the screen", QRect(0, 900, 390, 124), QRect(390, 399, 562, 625)},
    };
    for (const Case& c : cases) EXPECT_EQ(help_frame_beside(c.owner, help, screen), c.frame) << c.name;
}

// The first opening stands beside the owner on the real screen too, and always states its
// position: a window that never moved leaves its place to the window manager, which put it
// away from the game whenever the fitted place was the unshown window's own (0, 0).
TEST(platform_help_viewer, OpensBesideItsOwnerAndSaysWhere) {
    TempHome home;
    write_bytes(home.work / "sample.hlp", sample_help(sample_header));
    const QRect cases[] = {QRect(0, 100, 200, 300), QRect(600, 100, 200, 300), QRect(10, 10, 300, 200)};
    for (const QRect& place : cases) {
        delete help_window();  // a fresh window: only the first opening is placed so
        QWidget game;
        game.setGeometry(place);
        game.show();
        settle();
        open_help_contents(&game, bpath(home.work / "sample.hlp"));
        settle();
        QWidget* help = help_window();
        EXPECT_TRUE(help->testAttribute(Qt::WA_Moved));
        const QRect available = help->screen()->availableGeometry();
        EXPECT_EQ(help->frameGeometry(), help_frame_beside(game.frameGeometry(), help->frameGeometry().size(), available));
        if (place.x() == 0) {
            EXPECT_EQ(help->frameGeometry().left(), game.frameGeometry().right() + 1);
        } else if (place.x() == 600) {
            EXPECT_EQ(help->frameGeometry().right(), game.frameGeometry().left() - 1);
        }
        help->close();
    }
}

// Until the player moves or resizes the help, each opening stands beside the game where the game
// is now (the game may have moved since); once they have, the help keeps their place and size.
TEST(platform_help_viewer, FollowsItsOwnerUntilThePlayerPlacesIt) {
    TempHome home;
    write_bytes(home.work / "sample.hlp", sample_help(sample_header));
    const std::string path = bpath(home.work / "sample.hlp");
    struct Case {
        const char* name;
        void (*player)(QWidget& help);  // what the player does to the open help, if anything
        bool kept;                      // the next opening keeps the player's place
    };
    const Case cases[] = {
        {"left alone", [](QWidget&) {}, false},
        {"moved", [](QWidget& help) { help.move(help.frameGeometry().topLeft() + QPoint(-40, 30)); }, true},
        {"resized", [](QWidget& help) { help.resize(help.size() - QSize(60, 50)); }, true},
    };
    for (const Case& c : cases) {
        delete help_window();
        QWidget game;
        game.setGeometry(QRect(20, 100, 200, 300));
        game.show();
        settle();
        open_help_contents(&game, path);
        settle();
        QWidget* help = help_window();
        c.player(*help);
        settle();
        const QRect left = help->frameGeometry();
        help->close();
        settle();
        game.move(620, 120);  // the game to the right: the help now belongs left of it
        settle();
        for (int opening = 2; opening <= 3; ++opening) {
            open_help_contents(&game, path);
            settle();
            const QRect available = help->screen()->availableGeometry();
            if (c.kept) {
                EXPECT_EQ(help->frameGeometry(), left) << c.name << ", opening " << opening;
            } else {
                EXPECT_EQ(help->frameGeometry(), help_frame_beside(game.frameGeometry(), left.size(), available))
                    << c.name << ", opening " << opening;
                EXPECT_EQ(help->frameGeometry().right(), game.frameGeometry().left() - 1) << c.name;
            }
            help->close();
            settle();
            game.move(600, 140);
            settle();
        }
    }
}

TEST(platform_help_viewer, WindowIsBoundToTheAvailableScreenArea) {
    const QRect screen(0, 0, 640, 512);  // a 1280 x 1024 screen at scale 2
    struct Case {
        const char* name;
        QRect frame;
        QRect fitted;
    };
    const Case cases[] = {
        {"fits", QRect(10, 10, 562, 400), QRect(10, 10, 562, 400)},
        {"too tall", QRect(10, 10, 562, 625), QRect(10, 0, 562, 512)},
        {"too wide and tall", QRect(-50, -50, 1000, 1000), screen},
        {"off the right and the bottom", QRect(600, 500, 200, 100), QRect(440, 412, 200, 100)},
        {"off the left and the top", QRect(-30, -20, 200, 100), QRect(0, 0, 200, 100)},
    };
    for (const Case& c : cases) EXPECT_EQ(fit_on_screen(c.frame, screen), c.fitted) << c.name;
    const QRect offset(1280, 24, 1280, 1000);  // a second screen below a panel
    EXPECT_EQ(fit_on_screen(QRect(1300, 0, 560, 1200), offset), QRect(1300, 24, 560, 1000));

    // The window itself, on a screen too small for its first size: the offscreen screen
    // (800 x 800) at scale 2, in a run of this test of its own.
    const bool scaled = qEnvironmentVariable("QT_SCALE_FACTOR") == "2";
    if (!scaled) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", "2");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=platform_help_viewer.WindowIsBoundToTheAvailableScreenArea"});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    }
    TempHome home;
    write_bytes(home.work / "sample.hlp", sample_help(sample_header));
    open_help_contents(nullptr, bpath(home.work / "sample.hlp"));
    const QRect available = help_window()->screen()->availableGeometry();
    const QRect frame = help_window()->frameGeometry();
    EXPECT_TRUE(available.contains(frame)) << frame.width() << "x" << frame.height() << " on "
                                           << available.width() << "x" << available.height();
    if (scaled) {
        EXPECT_LT(available.height(), 600);
    }
}

// ---- hostile files ------------------------------------------------------------------------------

// Each of these froze the viewer for minutes or overflowed the renderer's stack before the body
// was bounded. Each must open, show its text and still take a key.
TEST(platform_help_viewer, HostileFilesOpenAndTheViewerStaysResponsive) {
    TempHome home;
    for (const HostileHelpBody& c : hostile_help_bodies()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = "Title: Hostile\n\n" + c.body;
        ASSERT_LE(static_cast<qint64>(bytes.size()), help_file_limit);
        write_bytes(home.work / "hostile.hlp", bytes);
        open_help_keyword(nullptr, bpath(home.work / "hostile.hlp"), "highscores overview");
        ASSERT_TRUE(help_window()->isVisible());
        EXPECT_EQ(help_window()->windowTitle(), "Hostile");
        EXPECT_TRUE(browser()->toPlainText().simplified().startsWith("x"));
        const RendererLoad load = renderer_load(*browser()->document());
        EXPECT_LE(load.table_cells, help_table_cell_limit);
        EXPECT_LE(load.mark_run, help_mark_run_limit);
        browser()->viewport()->grab();  // paints what is in view
        press_key(help_window()->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(help_window()->isVisible());
    }
}

// ---- the game's own help files ------------------------------------------------------------------

TEST(platform_help_viewer, GameHelpFilesAreCompleteAndConsistent) {
    TempHome home;
    struct Case {
        const char* file;
        const char* title;
    };
    const Case cases[] = {
        {"Kreisla.hlp", "Kreisla '97 \xE2\x80\x93 Hilfe"},
        {"Whirlytiles.hlp", "Whirlytiles '97 \xE2\x80\x93 Help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = bpath(help_folder / c.file);
        const std::string bytes = read_bytes(help_folder / c.file);
        ASSERT_FALSE(bytes.empty());
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(QByteArray::fromStdString(bytes));
        EXPECT_FALSE(utf8.hasError());
        const HelpDocument document = parse_help_file(QByteArray::fromStdString(bytes));
        EXPECT_EQ(document.title, QString::fromUtf8(c.title));

        open_help_keyword(nullptr, path, "highscores overview");
        EXPECT_EQ(help_window()->windowTitle(), QString::fromUtf8(c.title));
        const QString anchor = find_help_keyword(document, "highscores overview");
        ASSERT_FALSE(anchor.isEmpty());
        expect_at_anchor(anchor);

        // Every keyword leads to a topic, and every link to an anchor of the file.
        for (const HelpKeyword& keyword : document.keywords)
            EXPECT_NE(anchor_top_in_view(keyword.anchor), INT_MIN) << keyword.keyword.toStdString();
        const QStringList links = links_in(*browser()->document());
        EXPECT_GE(links.size(), 9);
        for (const QString& link : links) {
            SCOPED_TRACE(link.toStdString());
            ASSERT_TRUE(link.startsWith('#'));
            open_help_contents(nullptr, path);
            emit browser()->anchorClicked(QUrl(link));
            expect_at_anchor(link.mid(1));
        }
    }
}

TEST(platform_help_viewer, GameHelpFilesRenderAsWrittenWithinTheLimits) {
    for (const char* file : {"Kreisla.hlp", "Whirlytiles.hlp"}) {
        const HelpDocument document = parse_help_file(QByteArray::fromStdString(read_bytes(help_folder / file)));
        ASSERT_FALSE(document.body.isEmpty()) << file;
        QTextDocument as_written;
        as_written.setHtml(document.body);
        QTextDocument bounded;
        bounded.setHtml(bound_help_markup(document.body));
        EXPECT_EQ(bounded.toHtml(), as_written.toHtml()) << file;
    }
}
