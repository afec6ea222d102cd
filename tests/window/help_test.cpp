// The game's help commands: the help file of the current language in the data directory.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPointer>
#include <QTextBrowser>

#include <filesystem>

#include "tests/support/help_window.h"
#include "platform/help/help_viewer.h"
#include "tests/window/window_fixture.h"
#include "window/help_and_about.h"

namespace {

using window_help = WindowTest;

// A data directory whose name is not UTF-8 (written in another locale) holds the help as well.
TEST_F(window_help, OpensTheHelpFromADataDirectoryOfAnyName) {
    const std::string saved = settings.data_path;
    const std::filesystem::path folder = home.work / "Spiele \xE9\xFF";
    std::filesystem::create_directory(folder);
    write_bytes(folder / "Kreisla.hlp", "Title: Hilfe im Ordner\nKeyword: highscores overview\n\n<p>Inhalt</p>\n"
                                        "<h2><a name=\"highscores overview\">Bestenliste</a></h2>");
    write_bytes(folder / "Whirlytiles.hlp", "Title: Help in the folder\n\n<p>Contents</p>");
    settings.data_path = folder.string();

    show_help_contents();
    ASSERT_NE(help_window(), nullptr);
    EXPECT_EQ(help_window()->windowTitle(), "Hilfe im Ordner");
    show_help_topic("highscores overview");
    EXPECT_EQ(help_window()->windowTitle(), "Hilfe im Ordner");
    settings.german = 0;
    show_help_contents();
    EXPECT_EQ(help_window()->windowTitle(), "Help in the folder");

    // A missing file names the path as well as it can.
    settings.data_path = (home.work / "Leer \xE9").string();
    show_help_contents();
    EXPECT_EQ(help_window()->windowTitle(), "Hilfe / Help");
    EXPECT_TRUE(help_window()->findChild<QTextBrowser*>()->toPlainText().endsWith(
        QString::fromUtf8("Leer \xEF\xBF\xBD/Whirlytiles.hlp")));
    help_window()->close();
    settings.data_path = saved;
    settings.german = 1;
}

}  // namespace
