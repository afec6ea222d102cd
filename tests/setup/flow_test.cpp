// The setup's flow through its dialogs: cancelling, the path questions, exit codes.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_flow.h"

#include <gtest/gtest.h>

#include <QLibraryInfo>

#include <filesystem>
#include <string>
#include <vector>

#include "setup/setup_registry.h"
#include "setup/setup_strings.h"
#include "tests/setup/modal_driver.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/registry_listing.h"

namespace fs = std::filesystem;

namespace {

// Settings such as Language and DataPath lie under the current user's root, while the installation
// and version keys lie under the machine's. A test that removes or plants a key has to pick the
// matching root.
const RegistryRoot user = RegistryRoot::current_user;
const RegistryRoot machine = RegistryRoot::local_machine;

// Each ModalStep below pairs a caption with what to do in the window that bears it. The language
// dialog carries both product names because no language is chosen yet. The path dialog's caption
// differs by language, so expecting one of the two also checks which language was taken.
const char* const language_caption = "Setup Whirlytiles '97 / Kreisla '97";
const char* const german_path_caption = "Setup für Kreisla '97";
const char* const english_path_caption = "Setup for Whirlytiles '97";
const char* const german_shortcut_caption = "Programm-Symbole erzeugen ...";

// True while neither registry root has a file and the target directory is empty. It looks at
// f.target alone, so a test that types another path must check that path itself. The target has to
// exist, since fs::is_empty throws for a missing path.
bool nothing_written(const SetupFixture& f) {
    return !fs::exists(registry_file_path(user)) && !fs::exists(registry_file_path(machine)) &&
           fs::is_empty(f.target);
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Replaces the whole text of the dialog's edit field, the proposal included. The ASSERT returns
// from this helper alone: without an edit field the failure is recorded and the calling step still
// goes on to its click.
void set_path(QWidget& window, const std::string& path) {
    QLineEdit* edit = edit_field(window);
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromUtf8(path.c_str()));
}

}  // namespace

// Five ways out before an installation begins: Cancel, Escape and the close box in the language
// dialog, then Cancel and Escape one dialog later. All must give -1, unlike cancelling the choice
// dialog of an installed game, which gives 0.
TEST(setup_flow, CancellingTheLanguageOrPathDialogEndsWithMinusOneAndWritesNothing) {
    struct Case {
        const char* what;
        std::vector<ModalStep> steps;
    };
    // Continues without touching the radio buttons. German is preselected, so the path dialog that
    // follows must be the German one.
    const auto language_ok = ModalStep{language_caption, [](QWidget& w) { click(w, "Continue / Weiter"); }};
    const Case cases[] = {
        {"language dialog, Cancel", {{language_caption, [](QWidget& w) { click(w, "Cancel / Abbruch"); }}}},
        {"language dialog, Escape", {{language_caption, [](QWidget& w) { press_key(w, Qt::Key_Escape); }}}},
        {"language dialog, close box", {{language_caption, [](QWidget& w) { w.close(); }}}},
        {"German path dialog, Cancel", {language_ok, {german_path_caption, [](QWidget& w) { click(w, "Setup &abbrechen"); }}}},
        {"English path dialog, Escape",
         {{language_caption,
           [](QWidget& w) {
               // English has to be chosen before the click on Continue, otherwise the next window
               // would have the German caption and the following step would not match.
               find_by_text<QRadioButton>(w, "English")->click();
               click(w, "Continue / Weiter");
           }},
          {english_path_caption, [](QWidget& w) { press_key(w, Qt::Key_Escape); }}}},
    };
    // A fresh fixture for each case keeps one case's files out of the next one's nothing_written
    // check. The driver is built before run_setup because run_setup returns only once its dialogs
    // are over, so the steps must be ready by then.
    for (const Case& c : cases) {
        SetupFixture f;
        ModalDriver driver(c.steps);
        EXPECT_EQ(run_setup(), -1) << c.what;
        EXPECT_TRUE(driver.finished()) << c.what;
        EXPECT_TRUE(nothing_written(f)) << c.what;
    }
}

// Walks through a directory that does not exist yet: type it, answer No to the question, and find
// the path dialog again with its text unchanged. That is why the German path caption has two
// steps, one before the question and one after. The steps store what they see in locals, which are
// compared after run_setup returns.
TEST(setup_flow, PathDialogProposesAndAsksBeforeItCreatesADirectory) {
    SetupFixture f;
    const fs::path wanted = f.home.root / "Neue Spiele";
    bool german_preselected = false, both_preselected = false;
    std::string proposal, question, kept, yes_label;
    ModalDriver driver({
        {language_caption,
         [&](QWidget& w) {
             german_preselected = find_by_text<QRadioButton>(w, "Deutsch")->isChecked();
             click(w, "Continue / Weiter");
         }},
        {german_path_caption,
         [&](QWidget& w) {
             proposal = edit_field(w)->text().toStdString();
             both_preselected = find_by_text<QRadioButton>(w, "auch die &englische Version installieren")->isChecked();
             // The slash at the end separates two behaviours checked below: the question names the
             // directory without it, while the edit field keeps exactly what was typed.
             set_path(w, wanted.string() + "/");
             click(w, "Kreisla '97 &installieren");
         }},
        {"Verzeichnis existiert nicht !",
         [&](QWidget& w) {
             question = box_text(w);
             yes_label = qobject_cast<QMessageBox*>(&w)->button(QMessageBox::Yes)->text().toStdString();
             answer(w, QMessageBox::No);
         }},
        {german_path_caption,
         [&](QWidget& w) {
             kept = edit_field(w)->text().toStdString();
             click(w, "Setup &abbrechen");
         }},
    });
    EXPECT_EQ(run_setup(), -1);
    EXPECT_TRUE(driver.finished());
    EXPECT_TRUE(german_preselected);
    EXPECT_TRUE(both_preselected);
    EXPECT_EQ(proposal, (f.home.root / "Kreisla").string());
    EXPECT_EQ(question, "Soll das Verzeichnis " + wanted.string() + " erstellt werden ?");
    EXPECT_EQ(kept, wanted.string() + "/") << "the typed text stays for editing";
    // The word on the Yes button comes from Qt's own German translation, not from the setup's
    // strings. Where Qt is installed without qtbase_de.qm the button cannot be German, so the
    // check is made only if that file is there.
    if (fs::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString() + "/qtbase_de.qm")) {
        EXPECT_EQ(yes_label, "&Ja") << "a German setup answers in German";
    }
    // The wanted directory lies in the home, outside f.target, so nothing_written would not notice
    // if it had been made in spite of the No.
    EXPECT_FALSE(fs::exists(wanted));
    EXPECT_TRUE(nothing_written(f));
}

// Two texts that cannot name a directory, an empty one and one with a line break, are each refused
// with string 44 under caption 8. No question about creating a directory comes first. After each
// refusal the path dialog must be there again, so its caption appears three times: two attempts
// and the final cancel.
TEST(setup_flow, AnUnusablePathIsRefusedWithTheDialogLeftOpen) {
    SetupFixture f;
    std::vector<std::string> refusals;
    std::string kept;
    // Shared by both refusal steps. It collects the texts in order, so the comparison at the end
    // checks their number as well as their wording.
    auto refused = [&](QWidget& w) {
        refusals.push_back(box_text(w));
        answer(w, QMessageBox::Ok);
    };
    ModalDriver driver({
        {language_caption,
         [](QWidget& w) {
             find_by_text<QRadioButton>(w, "English")->click();
             click(w, "Continue / Weiter");
         }},
        {english_path_caption,
         [](QWidget& w) {
             set_path(w, "");
             click(w, "Start &Installation");
         }},
        {setup_string(8), refused},
        {english_path_caption,
         [](QWidget& w) {
             set_path(w, "/tmp/two\nlines");
             click(w, "Start &Installation");
         }},
        {setup_string(8), refused},
        {english_path_caption,
         [&](QWidget& w) {
             kept = edit_field(w)->text().toStdString();
             click(w, "&Cancel Setup");
         }},
    });
    EXPECT_EQ(run_setup(), -1);
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(refusals, (std::vector<std::string>{setup_string(44), setup_string(44)}));
    EXPECT_TRUE(nothing_written(f));
}

TEST(setup_flow, GermanInstallationWithAllLaunchersEndsWithTheClosingMessage) {
    SetupFixture f;
    // Neither Spiele nor the directory in it exists yet, so one Yes must be enough to make both
    // levels.
    const fs::path wanted = f.home.root / "Spiele" / "Kreisla neu";
    std::string finished_text;
    bool close_box_on_shortcuts = true;
    ModalDriver driver({
        {language_caption, [](QWidget& w) { click(w, "Continue / Weiter"); }},
        {german_path_caption,
         [&](QWidget& w) {
             set_path(w, wanted.string());
             click(w, "Kreisla '97 &installieren");
         }},
        {"Verzeichnis existiert nicht !", [](QWidget& w) { answer(w, QMessageBox::Yes); }},
        {german_shortcut_caption,
         [&](QWidget& w) {
             // This is read inside the step because the window is there only while its dialog
             // runs. The shortcut dialog comes after the directory was accepted and has no way
             // back, so it must not offer a close box.
             close_box_on_shortcuts = w.windowFlags().testFlag(Qt::WindowCloseButtonHint);
             press_key(w, Qt::Key_Escape);  // does nothing here
             w.close();                     // nor does the window manager's close
             // Finding and clicking the boxes after Escape and close also shows that the dialog
             // outlived both. The three boxes lead to the three Kreisla.desktop files checked
             // below: on the desktop, in the autostart directory and among the applications.
             for (const char* box : {"Auf dem &Desktop", "Im Ordner &Autostart", "Im &Start-Menü"})
                 find_by_text<QCheckBox>(w, box)->click();
             click(w, "&OK");
         }},
        {"Kreisla '97",
         [&](QWidget& w) {
             finished_text = box_text(w);
             answer(w, QMessageBox::Ok);
         }},
    });
    EXPECT_EQ(run_setup(), 0);
    EXPECT_TRUE(driver.finished());
    // The progress window has no step of its own, as nothing is clicked in it. The driver still
    // records its caption, which is how the test knows it was shown.
    EXPECT_TRUE(contains(driver.shown.captions, "Kreisla '97 wird installiert ..."));
    EXPECT_FALSE(close_box_on_shortcuts);
    EXPECT_EQ(finished_text, "Installation abgeschlossen !");
    for (const char* file : {"Kreisla.exe", "Kreisla.hlp", "Whirlytiles.hlp", "Setup.exe", "Readme.txt"})
        EXPECT_TRUE(fs::is_regular_file(wanted / file)) << file;
    for (const fs::path& link : {f.home.root / "Desktop" / "Kreisla.desktop", f.home.data / "applications" / "Kreisla.desktop",
                                 f.home.config / "autostart" / "Kreisla.desktop"})
        EXPECT_TRUE(fs::exists(link)) << link;
    // DataPath is stored without a slash at the end, just as the path was typed here.
    EXPECT_EQ(registry_value(user, settings_key_path, "DataPath"), wanted.string());
}

TEST(setup_flow, AFailedInstallationCannotBeClosedAndEndsWithMinusOne) {
    SetupFixture f;
    // A Readme.txt that is already in the target makes the installation refuse. The directory
    // itself is acceptable to the path dialog, so the failure comes later, while the progress
    // window is open, which is the state this test needs.
    write_bytes(f.target / "Readme.txt", "already here");
    std::string warning_owner;
    ModalDriver driver({
        {language_caption,
         [](QWidget& w) {
             find_by_text<QRadioButton>(w, "English")->click();
             click(w, "Continue / Weiter");
         }},
        {english_path_caption,
         [&](QWidget& w) {
             set_path(w, f.target.string());
             click(w, "Start &Installation");
         }},
        {setup_string(34),
         [&](QWidget& w) {
             // The warning must belong to the progress window, so the step climbs from the box's
             // parent to its top-level window. A box without a parent gives null here, and the
             // ASSERT then ends this step before the pointer is used.
             QWidget* progress = w.parentWidget() ? w.parentWidget()->window() : nullptr;
             ASSERT_NE(progress, nullptr);
             warning_owner = progress->windowTitle().toStdString();
             EXPECT_FALSE(progress->windowFlags().testFlag(Qt::WindowCloseButtonHint));
             progress->close();  // ignored: the work is under way
             EXPECT_TRUE(progress->isVisible());
             EXPECT_EQ(box_text(w), setup_string(14));
             answer(w, QMessageBox::Ok);
         }},
    });
    EXPECT_EQ(run_setup(), -1);
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(warning_owner, "Installing Whirlytiles '97 ...");
    EXPECT_FALSE(contains(driver.shown.captions, "Dialog")) << "no shortcut dialog after a failure";
    EXPECT_FALSE(game_is_installed()) << "refused before anything was written: the next start installs anew";
}

TEST(setup_flow, TheInstalledLanguageChoosesTheChoiceDialogsLanguage) {
    // The expected values fit a case-sensitive look at the beginning of the text: "EnglishXXXXX"
    // still counts as English, but "english" counts as German, as do an unknown word and an empty
    // value. An absent value, written as nullptr, counts as English, so absent and empty have
    // opposite results.
    const std::vector<std::pair<const char*, bool>> values = {
        {"English", false}, {"Deutsch", true}, {"english", true}, {"Klingon", true},
        {"", true}, {"EnglishXXXXX", false}, {nullptr, false},
    };
    for (const auto& [value, german] : values) {
        SetupFixture f;
        ASSERT_TRUE(f.install(true, false));
        RegistryKey key;
        ASSERT_TRUE(registry_open_key(user, settings_key_path, key));
        // The German installation above has stored "Deutsch". The absent case therefore has to
        // delete the value; leaving it alone would test "Deutsch" a second time.
        if (value)
            registry_write_string(key, "Language", value);
        else
            registry_delete_value(key, "Language");
        EXPECT_EQ(installed_language_is_german(), german) << (value ? value : "<absent>");
    }
    SetupFixture f;
    ASSERT_TRUE(f.install(true, false));
    registry_delete_key(user, settings_key_path);
    EXPECT_FALSE(installed_language_is_german()) << "no settings key";

    // The dialog itself, in English, cancelled: exit 0 and nothing changed.
    RegistryKey key;
    // The whole settings key was deleted above, so it is made again with Language alone. DataPath
    // stays absent, and the choice dialog is still expected, because the installation key under
    // the machine's root was not touched.
    ASSERT_TRUE(registry_create_key(user, settings_key_path, key));
    registry_write_string(key, "Language", "English");
    // Comparing the user's registry file byte for byte shows that looking at the dialog and
    // cancelling it does not even rewrite a value with the same content.
    const std::string before = read_bytes(registry_file_path(user));
    std::vector<std::string> labels;
    ModalDriver driver({{"Whirlytiles '97", [&](QWidget& w) {
                             for (QLabel* label : w.findChildren<QLabel*>())
                                 labels.push_back(label->text().toStdString());
                             EXPECT_NE(find_by_text<QAbstractButton>(w, "&Update"), nullptr);
                             EXPECT_NE(find_by_text<QAbstractButton>(w, "&Remove"), nullptr);
                             click(w, "&Cancel");
                         }}});
    // Cancelling here leaves a complete installation behind, so the exit code is 0 and not the -1
    // of a first installation that was given up.
    EXPECT_EQ(run_setup(), 0);
    EXPECT_TRUE(driver.finished());
    EXPECT_TRUE(contains(labels, "The program already exists on your harddisk !"));
    EXPECT_EQ(read_bytes(registry_file_path(user)), before);
    EXPECT_TRUE(game_is_installed());
}

TEST(setup_flow, UpdateShowsOnlyTheChoiceProgressAndClosingMessage) {
    SetupFixture f;
    ASSERT_TRUE(f.install(true, true));
    // d1 is the game program's name in the distribution; it is installed as Kreisla.exe. The new
    // content lets the last check tell a renewed program from the old one.
    f.write_dist("d1", "game program 1.1", 0755);
    ModalDriver driver({
        {"Kreisla '97", [](QWidget& w) { click(w, "&Aktualisieren"); }},
        {"Kreisla '97", [](QWidget& w) {
             EXPECT_EQ(box_text(w), "Installation abgeschlossen !");
             answer(w, QMessageBox::Ok);
         }},
    });
    EXPECT_EQ(run_setup(), 0);
    EXPECT_TRUE(driver.finished());
    // The choice dialog and the closing message share the caption "Kreisla '97", so their order
    // tells them apart. Comparing the complete list, with the progress window between them, proves
    // that no language, path or shortcut dialog was shown.
    EXPECT_EQ(driver.shown.captions, (std::vector<std::string>{"Kreisla '97", "Kreisla '97 wird installiert ...", "Kreisla '97"}));
    EXPECT_EQ(read_bytes(f.target / "Kreisla.exe"), "game program 1.1");
}

TEST(setup_flow, RemovalAsksThenSaysWhichFileIsLeftToDelete) {
    SetupFixture f;
    ASSERT_TRUE(f.install(false, false));
    std::string question, farewell;
    ModalDriver driver({
        {"Whirlytiles '97", [](QWidget& w) { click(w, "&Remove"); }},
        {setup_string(4),
         [&](QWidget& w) {
             question = box_text(w);
             answer(w, QMessageBox::Yes);
         }},
        {setup_string(38),
         [&](QWidget& w) {
             farewell = box_text(w);
             EXPECT_EQ(qobject_cast<QMessageBox*>(&w)->icon(), QMessageBox::NoIcon);
             answer(w, QMessageBox::Ok);
         }},
    });
    EXPECT_EQ(run_setup(), 0);
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(question, setup_string(2));
    // The farewell is string 36, a line break and the full path of the installed Setup.exe. That
    // is the one file a removal leaves, as the listing below confirms, so the player is told where
    // to find it.
    EXPECT_EQ(farewell, setup_string(36) + "\n" + (f.target / "Setup.exe").string())
        << "the one left in the installation, not the running program";
    EXPECT_EQ(f.installed(), std::vector<std::string>{"Setup.exe"});
    EXPECT_FALSE(game_is_installed());
}

// A directory anyone may write in (no sticky bit) could have its program swapped by another
// user: the path dialog refuses it and stays open.
TEST(setup_flow, PathDialogRefusesADirectoryOthersMayWriteIn) {
    SetupFixture f;
    // This sets the mode after the directory was made, so the umask cannot take the write bits
    // away again. Because the directory exists, the setup asks no question and goes straight to
    // the refusal.
    fs::permissions(f.target, fs::perms(0777));
    std::string refusal;
    ModalDriver driver({
        {language_caption, [](QWidget& w) { click(w, "Continue / Weiter"); }},
        {german_path_caption,
         [&](QWidget& w) {
             set_path(w, f.target.string());
             click(w, "Kreisla '97 &installieren");
         }},
        {setup_string(7),
         [&](QWidget& w) {
             refusal = box_text(w);
             answer(w, QMessageBox::Ok);
         }},
        {german_path_caption, [](QWidget& w) { click(w, "Setup &abbrechen"); }},
    });
    EXPECT_EQ(run_setup(), -1);
    EXPECT_TRUE(driver.finished());
    // String 43 under caption 7 is the refusal for a directory that cannot be used, which differs
    // from string 44 for a text that names none. The same pair reports a directory that could not
    // be made.
    EXPECT_EQ(refusal, setup_string(43));
    EXPECT_TRUE(nothing_written(f));
}

// A missing parent is made with the directory; a directory that cannot be made is refused by
// the path dialog itself, before anything is registered.
TEST(setup_flow, PathDialogMakesMissingParentsOrRefusesWhatCannotBeMade) {
    SetupFixture f;
    // Nobody can make a directory there, not even root.
    const fs::path unmakeable = "/proc/kreisla-97-none/Kreisla";
    // Three levels are missing below the home here: "Neue Spiele", "97" and "Kreisla".
    const fs::path wanted = f.home.root / "Neue Spiele" / "97" / "Kreisla";
    std::vector<std::string> refusals;
    ModalDriver driver({
        {language_caption, [](QWidget& w) { click(w, "Continue / Weiter"); }},
        {german_path_caption,
         [&](QWidget& w) {
             set_path(w, unmakeable.string());
             click(w, "Kreisla '97 &installieren");
         }},
        {"Verzeichnis existiert nicht !", [](QWidget& w) { answer(w, QMessageBox::Yes); }},
        {setup_string(7),
         [&](QWidget& w) {
             refusals.push_back(box_text(w));
             answer(w, QMessageBox::Ok);
         }},
        {german_path_caption,
         [&](QWidget& w) {
             // This runs when the path dialog is back after the failed attempt, the moment at
             // which a registration made too early would show.
             EXPECT_TRUE(nothing_written(f)) << "refused before anything is registered";
             set_path(w, wanted.string());
             click(w, "Kreisla '97 &installieren");
         }},
        {"Verzeichnis existiert nicht !", [](QWidget& w) { answer(w, QMessageBox::Yes); }},
        {german_shortcut_caption, [](QWidget& w) { click(w, "&OK"); }},
        {"Kreisla '97", [](QWidget& w) { answer(w, QMessageBox::Ok); }},
    });
    EXPECT_EQ(run_setup(), 0);
    EXPECT_TRUE(driver.finished());
    // Exactly one refusal: the question comes first, then the attempt to make the directory. The
    // first Yes therefore leads to the refusal and the second one to the shortcut dialog.
    EXPECT_EQ(refusals, std::vector<std::string>{setup_string(43)});
    for (const char* file : {"Kreisla.exe", "Kreisla.hlp", "Whirlytiles.hlp", "Setup.exe", "Readme.txt"})
        EXPECT_TRUE(fs::is_regular_file(wanted / file)) << file;
    EXPECT_EQ(registry_value(user, settings_key_path, "DataPath"), wanted.string());
}

// A copy of the game the setup did not install (one from a system package) stores the home as
// its data directory, beside the installation key: the setup installs anew and offers no removal
// of the home's files.
TEST(setup_flow, AGameTheSetupDidNotInstallIsNoInstallation) {
    SetupFixture f;
    RegistryKey key;
    ASSERT_TRUE(registry_create_key(machine, installation_key_path, key));
    // The same handle is used again for the settings key, so the two values below are written
    // there and not beside the installation key.
    ASSERT_TRUE(registry_create_key(user, settings_key_path, key));
    registry_write_string(key, "DataPath", f.home.root.string());
    registry_write_string(key, "Language", "Deutsch");
    // The setup's own readme is called Readme.txt and names compare without regard to case. Taking
    // the home for an installation would therefore put this file among those a removal deletes,
    // and the scores with it.
    write_bytes(f.home.root / "README.txt", "the home's");
    write_bytes(f.home.root / "highs.kla", "the packaged game's scores");
    ModalDriver driver({{language_caption, [](QWidget& w) { click(w, "Cancel / Abbruch"); }}});
    EXPECT_EQ(run_setup(), -1);
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(driver.captions, std::vector<std::string>{language_caption}) << "no choice dialog";
    EXPECT_EQ(read_bytes(f.home.root / "README.txt"), "the home's");
    EXPECT_EQ(read_bytes(f.home.root / "highs.kla"), "the packaged game's scores");

    // Where the program is, it is the setup's installation.
    ASSERT_TRUE(f.install(true, false));
    // The installation above replaced the home in DataPath with the target, where the program
    // really is. The same start now opens the choice dialog, and cancelling it gives 0 where the
    // language dialog gave -1.
    ModalDriver again({{"Kreisla '97", [](QWidget& w) { click(w, "&Abbrechen"); }}});
    EXPECT_EQ(run_setup(), 0);
    EXPECT_TRUE(again.finished());
}

// The distribution is read beside the running program when it lies there, so a setup started
// from a menu or any other directory finds it; otherwise from the working directory.
TEST(setup_flow, TheDistributionIsBesideTheProgramOrInTheWorkingDirectory) {
    SetupFixture f;
    const fs::path elsewhere = f.home.root / "Downloads" / "kreisla";
    fs::create_directories(elsewhere);
    write_bytes(elsewhere / "Setup.exe", "setup program");
    // Directories are returned with a slash at the end, so a file name can be appended directly.
    // Both expected values carry it.
    const std::string cwd = f.home.work.string() + "/";
    // Only Setup.exe lies there so far. The game program decides, not the setup program, so the
    // answer is the working directory until D1 is added.
    EXPECT_EQ(distribution_directory((elsewhere / "Setup.exe").string()), cwd) << "no game program beside it";
    // Written in upper case, while the fixture's distribution calls it d1: the search must find
    // the game program in either case.
    write_bytes(elsewhere / "D1", "game program");
    EXPECT_EQ(distribution_directory((elsewhere / "Setup.exe").string()), elsewhere.string() + "/");
    EXPECT_EQ(distribution_directory(""), cwd) << "a program that cannot name itself";
}
