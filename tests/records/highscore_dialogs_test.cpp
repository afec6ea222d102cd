// The new-highscore and table dialogs: built as their templates, names, help, export and import.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/settings.h"
#include "records/highscore_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "platform/drawing/gdi.h"
#include "records/dialog_context.h"
#include "records/export_file.h"
#include "records/highscores.h"
#include "tests/support/highscore_table.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/modal.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// ---- Driving modal dialogs -------------------------------------------------------------------


QPushButton* button(QWidget* dialog, const QString& text) {
    // Compares the full text including the "&" of the shortcut, so callers must pass "&Export" and
    // not "Export".
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// A missing button has already been reported as a failure by button(), so there is nothing left to
// do here but avoid the null pointer.
void click(QWidget* dialog, const QString& text) {
    if (QPushButton* b = button(dialog, text))
        b->click();
}

// Keys as the keyboard sends them, press and release, to the widget with the focus.
void key(QWidget* w, int code, const QString& text = {}) {
    // sendEvent delivers at once and does not take ownership, which is why the events can live on
    // the stack.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Letters and digits get the key code of their upper-case form, as Qt numbers them: 'a' is sent
// with 65 and the text "a". Other characters get code 0, so only their text counts.
void type(QWidget* w, const QString& text) {
    for (QChar c : text)
        key(w, c.isLetterOrNumber() ? c.toUpper().unicode() : 0, QString(c));
}

// Pending events are handled first, so a close that was merely queued has taken effect before the
// dialog is asked.
bool still_open(QWidget* dialog) {
    QApplication::processEvents();
    return dialog->isVisible();
}

// ---- Fixture ---------------------------------------------------------------------------------

std::vector<std::string> help_topics;

// The state each test starts from: an empty temporary data directory, known settings and no
// recorded help topics. Tests that loop over cases build a new one per case, so nothing carries
// over.
struct Home {
    TempHome home;
    BoxCatcher boxes{false};
    explicit Home(int german) {
        settings = Settings{};
        settings.data_path = home.work.string();
        settings.german = german;
        settings.speed = 1, settings.types = 3, settings.dimensions = 21, settings.mutants = 1, settings.handicap = 5;
        help_topics.clear();
        // Drops the hooks an earlier test may have set before the help hook is replaced by one
        // that only records the topic.
        dialog_context = DialogContext{};
        dialog_context.show_help_topic = [](const std::string& k) { help_topics.push_back(k); };
        load_highscores();  // placeholders 1810 .. 10
    }
};

// Pads with blanks to 30 characters, the width of a name in the table, and cuts anything longer.
std::string filled(std::string name) {
    name.resize(30, ' ');
    return name;
}

// Reads 30 bytes by length and does not look for a terminator, so the padding blanks are compared
// as well.
std::string entered(const HighscoreName& name) { return std::string(name.data(), 30); }

// One row of a highscore file: 30 bytes of name, 20 digits of score, 3 of level, CR and LF, 55
// bytes together. The digits, the line end and the terminating zero take 26 of the 32 bytes in the
// buffer.
std::string line(std::string name, int score, int level) {
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%020d%03d\r\n", score, level);
    return filled(std::move(name)) + numbers;
}

QLineEdit* name_field(QWidget* dialog) { return dialog->findChild<QLineEdit*>(); }

// The texts of the table dialog's name, score and level columns, rank 1 first.
std::vector<std::string> column(QWidget* dialog, int x, int w) {
    // Rows are 16 dialog units apart, from y = 56 for rank 1 to y = 200 for rank 10. A field that
    // is not found gives "<missing>", so the result keeps ten entries and callers can index it.
    std::vector<std::string> texts;
    for (int k = 0; k < 10; ++k) {
        QLineEdit* e = control_at<QLineEdit>(dialog, x, 56 + 16 * k, w, 14);
        texts.push_back(e ? e->text().toStdString() : "<missing>");
    }
    return texts;
}

}  // namespace

// ---- Templates -------------------------------------------------------------------------------

namespace {

// One control expected in a dialog, with position and size in dialog units rather than pixels.
// is_default is compared for push buttons only.
struct SpecRow {
    const char* kind;  // Qt class the control becomes
    int x, y, w, h;
    const char* german;  // nullptr: text not checked (filled at run time)
    const char* english;
    bool is_default = false;
};

// Finds each control by its rectangle, then checks its class and, where one is given, its text in
// the chosen language.
void expect_rows(QWidget* dialog, const std::vector<SpecRow>& rows, bool german) {
    for (const SpecRow& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " at " + std::to_string(row.x) + "," + std::to_string(row.y));
        QWidget* w = control_at<QWidget>(dialog, row.x, row.y, row.w, row.h);
        // Ends this function only: later rows go unchecked, but the caller's handler goes on and
        // can still close the dialog.
        ASSERT_NE(w, nullptr);
        // inherits also accepts a subclass of the Qt class named in the row.
        EXPECT_TRUE(w->inherits(row.kind)) << w->metaObject()->className();
        const char* text = german ? row.german : row.english;
        if (!text)
            continue;
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(b->text().toStdString(), text);
            EXPECT_EQ(b->isDefault(), row.is_default);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(l->text().toStdString(), text);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(e->text().toStdString(), text);
        }
    }
}

// Converts the units with the dialog's own font, so the expected pixels do not depend on which
// font the system supplies.
void expect_size(QWidget* dialog, int w, int h) {
    EXPECT_EQ(dialog->size(), dialog_rect_to_pixels(dialog_base_units(dialog->font()), 0, 0, w, h).size());
}

}  // namespace

TEST(records_highscore_dialogs, NewHighscoreDialogIsBuiltAsItsTemplateInBothLanguages) {
    for (int german : {1, 0}) {
        SCOPED_TRACE(german ? "German" : "English");
        Home h(german);
        // The text and the name field are 4 units wider in English. With a margin of 4 on both
        // sides this gives the dialog widths checked below, 168 and 172.
        const int wide = german ? 160 : 164;
        const std::vector<SpecRow> rows = {
            {"QLabel", 4, 4, wide, 20, "Du hast einen neuen HighScore erzielt und darfst Deinen Namen in die Bestenliste eintragen:",
             "You reached a new HighScore and may place your name in the highscore table:"},
            {"QLineEdit", 4, 28, wide, 14, "", ""},
            {"QPushButton", 5, 50, 50, 14, "&Schließen", "OK", true},
            {"QPushButton", 60, 50, 50, 14, "&Export", "&Export"},
            {"QPushButton", 115, 50, 50, 14, "&Hilfe", "&Help"},
        };
        // ask_highscore_name returns only once its dialog is closed. The handler therefore has to
        // be registered before the call and must end with a click that closes the dialog.
        on_modal("the name dialog", [&](QWidget* d) {
            EXPECT_EQ(d->windowTitle().toStdString(), german ? "Kreisla '97" : "Whirlytiles '97");
            EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint) << "no close box";
            expect_size(d, german ? 168 : 172, 73);
            expect_rows(d, rows, german);
            EXPECT_TRUE(name_field(d)->hasFocus());
            click(d, german ? "&Schließen" : "OK");
        });
        ask_highscore_name(100, 1);
    }
}

TEST(records_highscore_dialogs, TableDialogIsBuiltAsItsTemplateInBothLanguages) {
    for (int german : {1, 0}) {
        SCOPED_TRACE(german ? "German" : "English");
        Home h(german);
        std::vector<SpecRow> rows = {
            {"QPushButton", 180, 10, 40, 19, "E&xit", "E&xit", true},
            {"QLabel", 16, 44, 18, 8, "Platz", "Rank"},
            {"QLabel", 41, 44, 21, 8, "Name", "Name"},
            {"QLabel", 176, 44, 25, 8, "Punkte", "Score"},
            {"QLabel", 246, 44, 19, 8, "Level", "Level"},
            {"QFrame", 10, 40, 280, 185, nullptr, nullptr},
            {"QPushButton", 225, 10, 40, 19, "&Import", "&Import"},
            {"QPushButton", 270, 10, 20, 19, "?", "?"},
        };
        // The rows keep only the pointers to these texts, so the strings have to outlive the loop
        // that adds them.
        static const char* const numbers[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        // Adds three fields and a rank label for each rank. The label starts 2 units below its
        // fields, at 58 for rank 1 against 56.
        for (int k = 0; k < 10; ++k) {
            rows.push_back({"QLineEdit", 38, 56 + 16 * k, 132, 14, nullptr, nullptr});
            rows.push_back({"QLineEdit", 174, 56 + 16 * k, 64, 14, nullptr, nullptr});
            rows.push_back({"QLineEdit", 246, 56 + 16 * k, 32, 14, nullptr, nullptr});
            rows.push_back({"QLabel", 16, 58 + 16 * k, 15, 8, numbers[k], numbers[k]});
        }
        on_modal("the highscore table", [&](QWidget* d) {
            EXPECT_EQ(d->windowTitle().toStdString(), german ? "Kreisla '97" : "Whirlytiles '97");
            EXPECT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint) << "close box";
            expect_size(d, 300, 233);
            expect_rows(d, rows, german);
            for (int k = 0; k < 10; ++k) {
                // Fetched by rectangle again, since expect_rows looks at class and text but not at
                // the read-only flag or the alignment.
                QLineEdit* score = control_at<QLineEdit>(d, 174, 56 + 16 * k, 64, 14);
                EXPECT_TRUE(score->isReadOnly());
                EXPECT_TRUE(score->alignment() & Qt::AlignRight);
                EXPECT_TRUE(control_at<QLineEdit>(d, 38, 56 + 16 * k, 132, 14)->isReadOnly());
            }
            EXPECT_TRUE(button(d, "E&xit")->hasFocus());
            click(d, "E&xit");
        });
        show_highscore_table();
    }
}

// ---- The new-highscore dialog ------------------------------------------------------------------

TEST(records_highscore_dialogs, TypedNamesAreEnteredAsThirtyWindows1252Bytes) {
    // The expected names are raw Windows-1252 bytes: \xFC for ü and \x80 for the euro sign. In the
    // last case the blank before the refused characters stays, so "mega " has five characters
    // before it is filled up.
    const struct {
        const char* what;
        QString typed;
        bool enter_key;  // leave with Enter instead of a click on OK
        std::string expected;
    } cases[] = {
        {"a short name is filled with blanks", "abc", false, filled("abc")},
        {"nothing typed gives 30 blanks", "", true, std::string(30, ' ')},
        {"the field takes 30 characters, no more", QString(35, u'x'), false, std::string(30, 'x')},
        {"umlauts and the euro sign are single bytes", QString::fromUtf8("Jürgen €"), true, filled("J\xFCrgen \x80")},
        {"characters outside Windows-1252 are refused", QString::fromUtf8("Ωmega 日本"), false, filled("mega ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home h(0);
        on_modal("the name dialog", [&](QWidget* d) {
            // Typed key by key instead of set as a text, so the field's own limit and its refusal
            // of characters act as they do for a player.
            type(name_field(d), c.typed);
            if (c.enter_key)
                key(name_field(d), Qt::Key_Return);
            else
                click(d, "OK");
        });
        // The call runs the dialog and the handler above, so the name it returns is what was typed
        // there.
        EXPECT_EQ(entered(ask_highscore_name(500, 1)), c.expected);
        EXPECT_FALSE(fs::exists(export_file_path())) << "only Export writes the export file";
    }
}

TEST(records_highscore_dialogs, EscapeAndTheCloseMessageLeaveTheDialogOpen) {
    Home h(1);
    // Tries Escape, the close message and Help in turn. None of them may end the dialog, and the
    // name typed before them must still be there when the button finally closes it.
    on_modal("the name dialog", [](QWidget* d) {
        type(name_field(d), "Zoe");
        key(name_field(d), Qt::Key_Escape);
        EXPECT_TRUE(still_open(d));
        d->close();
        EXPECT_TRUE(still_open(d));
        click(d, "&Hilfe");
        EXPECT_TRUE(still_open(d));
        click(d, "&Schließen");
    });
    EXPECT_EQ(entered(ask_highscore_name(500, 1)), filled("Zoe"));
    // Exactly one topic is expected, so neither Escape nor the close message may open the help.
    EXPECT_EQ(help_topics, std::vector<std::string>{"highscores overview"});
}

TEST(records_highscore_dialogs, ExportWritesTheFileAndEntersTheName) {
    Home h(0);
    // There is no click on OK: Export has to close the dialog by itself, or ask_highscore_name
    // would not return.
    on_modal("the name dialog", [](QWidget* d) {
        type(name_field(d), "abc");
        click(d, "&Export");
    });
    EXPECT_EQ(entered(ask_highscore_name(1000, 2)), filled("abc"));
    // The file is made from the name as typed, 20 bytes for "abc", although the name returned to
    // the caller is filled up to 30 characters.
    EXPECT_EQ(read_bytes(export_file_path()), export_file_bytes("abc", 1000, 2));
    EXPECT_TRUE(shown_messages.empty());
}

TEST(records_highscore_dialogs, ExportFailureIsShownAndTheNameIsStillEntered) {
    for (const char* why : {"data directory missing", "data directory read-only"}) {
        SCOPED_TRACE(why);
        Home h(1);
        if (std::string(why) == "data directory missing") {
            settings.data_path = (h.home.root / "no such dir").string();
        } else {
            if (geteuid() == 0)
                continue;  // root writes everywhere; the missing directory covers a failing write
            // Leaves read and search permission, so the directory can still be entered but no file
            // can be created in it.
            fs::permissions(h.home.work, fs::perms::owner_read | fs::perms::owner_exec);
        }
        std::string text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool owned_by_dialog = false;
        on_modal("the name dialog", [&](QWidget* d) {
            type(name_field(d), "Max");
            // Registered before the click on Export, because the box opens inside that click and
            // holds it up until OK is pressed. The handler passes d, the dialog that is already
            // open.
            on_modal("the export-failed box",
                [&](QWidget* w) {
                    auto* box = qobject_cast<QMessageBox*>(w);
                    ASSERT_NE(box, nullptr);
                    // The values are copied out here and compared after both dialogs are gone.
                    text = box->text().toStdString(), caption = box->windowTitle().toStdString();
                    icon = box->icon();
                    // The box must belong to the name dialog, not stand on its own.
                    owned_by_dialog = box->parentWidget() == d;
                    box->button(QMessageBox::Ok)->click();
                },
                d);
            click(d, "&Export");
        });
        // The failed export must still end the dialog and hand back the name, so the result is not
        // lost.
        EXPECT_EQ(entered(ask_highscore_name(1000, 2)), filled("Max"));
        EXPECT_EQ(text, "Export-Datei konnte nicht erzeugt werden ...");
        EXPECT_EQ(caption, "Ein Fehler trat auf !");
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_TRUE(owned_by_dialog);
        EXPECT_FALSE(fs::exists(export_file_path()));
    }
}

// ---- The table dialog ----------------------------------------------------------------------------

namespace {

// Clicks Exit when the dialog is still open a while later, so a failing test does not hang.
void close_later(QWidget* dialog) {
    // The dialog is passed as the timer's context object, so the lambda is not called if the
    // dialog is destroyed within the second.
    QTimer::singleShot(1000, dialog, [dialog] {
        ADD_FAILURE() << "the dialog stayed open";
        click(dialog, "E&xit");
    });
}

// These three use the x positions and widths that the template test above checks.
std::vector<std::string> rank_names(QWidget* dialog) { return column(dialog, 38, 132); }
std::vector<std::string> rank_scores(QWidget* dialog) { return column(dialog, 174, 64); }
std::vector<std::string> rank_levels(QWidget* dialog) { return column(dialog, 246, 32); }

}  // namespace

TEST(records_highscore_dialogs, TableIsShownSortedWithNamesAsUtf8) {
    Home h(1);
    // Contains a negative score and the tie 900 at indexes 1 and 3. Each row gets its index as its
    // level, so the levels shown afterwards reveal where every row came from.
    const int scores[10] = {40, 900, -5, 900, 70, 0, 1000, 30, 20, 10};
    for (int i = 0; i < 10; ++i)
        set_highscore_entry(i, HighscoreEntry{make_highscore_name("R\xE4ng " + std::to_string(i)), scores[i], i});
    std::vector<std::string> names, shown_scores, levels;
    on_modal("the highscore table", [&](QWidget* d) {
        names = rank_names(d), shown_scores = rank_scores(d), levels = rank_levels(d);
        click(d, "E&xit");
    });
    show_highscore_table();
    EXPECT_EQ(shown_scores, (std::vector<std::string>{"1000", "900", "900", "70", "40", "30", "20", "10", "0", "-5"}));
    // The highest score, 1000, came from index 6. The two rows with 900 keep their earlier order,
    // 1 before 3.
    EXPECT_EQ(levels, (std::vector<std::string>{"6", "1", "3", "4", "0", "7", "8", "9", "5", "2"}));
    // "Räng 6" has 6 characters, so 24 blanks follow. Counting UTF-8 bytes instead would leave one
    // blank too few.
    EXPECT_EQ(names[0], "Räng 6" + std::string(24, ' ')) << "30 characters, the umlaut one of them";
    EXPECT_EQ(names[2], "Räng 3" + std::string(24, ' '));
    // Opening the dialog sorts the global table in place; the sorted rows are not a copy made for
    // display.
    EXPECT_EQ(highscores.scores[0], 1000) << "the table itself is sorted";
}

// Each way out gets its own table dialog. Help is clicked first, to show that it is not a way out.
TEST(records_highscore_dialogs, ExitEscapeAndTheCloseBoxCloseTheTable) {
    const struct {
        const char* what;
        std::function<void(QWidget*)> act;
    } cases[] = {
        {"Exit", [](QWidget* d) { click(d, "E&xit"); }},
        {"Escape", [](QWidget* d) { key(d->focusWidget(), Qt::Key_Escape); }},
        {"close box", [](QWidget* d) { d->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home h(0);
        on_modal("the highscore table", [&](QWidget* d) {
            click(d, "?");
            EXPECT_TRUE(still_open(d)) << "help leaves it open";
            // Set before the action, because an action that fails to close the dialog would
            // otherwise leave show_highscore_table waiting for good.
            close_later(d);
            c.act(d);
        });
        show_highscore_table();
        EXPECT_EQ(help_topics, std::vector<std::string>{"highscores overview"});
    }
}

// ---- Import through the open-file dialog -------------------------------------------------------

namespace {

// Bernd's 9 is below the lowest placeholder score of 10, so three of the four rows qualify. The
// literal with \xE4 is split because the "c" after it would be read as another hex digit.
const std::string three_qualifying = line("Anna", 5000, 7) + line("Bernd", 9, 1) + line("C\xE4" "cilie", 3000, 4) +
                                     line("Dora", 2000, 2);

const std::vector<std::string> placeholder_scores = {"1810", "1610", "1410", "1210", "1010",
                                                     "810",  "610",  "410",  "210",  "10"};
// The three imported scores go to the top and push out 410, 210 and 10.
const std::vector<std::string> imported_scores = {"5000", "3000", "2000", "1810", "1610",
                                                  "1410", "1210", "1010", "810",  "610"};

}  // namespace

TEST(records_highscore_dialogs, ImportEntersTheChosenFileAndRefreshesTheTable) {
    // Covers the ways to name a file and the things that must not be read as one. In the cases
    // that change nothing, the placeholders must remain in the table.
    const struct {
        const char* what;
        const char* file;  // written with the three qualifying rows
        QString typed;     // into the file name field; empty: cancel
        bool all_files;    // choose "Alle Dateien (*.*)" first
        // A reference to one of the two lists above, which live as long as the program.
        const std::vector<std::string>& expected;
    } cases[] = {
        {"a .kla file", "friend.kla", "friend.kla", false, imported_scores},
        {"a name without a dot that names no file gets .kla", "friend.kla", "friend", false, imported_scores},
        {"under all files a file without a dot opens as named", "friend", "friend", true, imported_scores},
        {"a file that is not there changes nothing", "friend.kla", "nobody.kla", false, placeholder_scores},
        {"cancel changes nothing", "friend.kla", "", false, placeholder_scores},
        {"a FIFO changes nothing", "fifo", "pipe.kla", false, placeholder_scores},
        {"a device changes nothing", "friend.kla", "/dev/zero", true, placeholder_scores},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home h(0);
        const std::string file = c.file;
        // Neither special file can be read to its end in the normal way: opening the FIFO would
        // wait for a writer, and /dev/zero supplies bytes without end.
        if (file == "fifo")
            ASSERT_EQ(mkfifo((h.home.work / "pipe.kla").c_str(), 0600), 0);
        else
            write_bytes(h.home.work / file, three_qualifying);
        std::vector<std::string> before, after, names;
        std::string saved;  // the highscore file right after the import
        on_modal("the highscore table", [&](QWidget* table) {
            before = rank_scores(table);
            // Registered before the click on Import, which does not return until the file dialog
            // is closed.
            on_modal("the import file dialog",
                [&](QWidget* w) {
                    auto* dialog = qobject_cast<QFileDialog*>(w);
                    ASSERT_NE(dialog, nullptr);
                    EXPECT_EQ(dialog->parentWidget(), table);
                    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Highscore-Files (*.kla)", "Alle Dateien (*.*)"}));
                    EXPECT_EQ(dialog->selectedNameFilter(), "Highscore-Files (*.kla)");
                    EXPECT_EQ(fs::path(dialog->directory().absolutePath().toStdString()), h.home.work);
                    if (c.all_files) {
                        // As the player picks it: the label keeps "(*.*)", the listing shows every file.
                        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                        // The Down key moves from the first filter to the second, which is "Alle
                        // Dateien (*.*)".
                        key(types, Qt::Key_Down);
                        EXPECT_EQ(types->currentText(), "Alle Dateien (*.*)");
                        EXPECT_EQ(dialog->findChild<QFileSystemModel*>()->nameFilters(), QStringList{"*"});
                    }
                    if (c.typed.isEmpty()) {
                        // Reject stands for Cancel; the rest of the handler would set a name and
                        // accept it.
                        dialog->reject();
                        return;
                    }
                    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(c.typed);
                    // accept is protected in QFileDialog, so it is called by name through the
                    // meta-object.
                    QMetaObject::invokeMethod(dialog, "accept");
                },
                table);
            click(table, "&Import");
            // Read after the click has returned, from the same table dialog, so old scores here
            // would mean that it was not refreshed.
            after = rank_scores(table);
            // Taken while the table is still open, so a save made only when leaving the dialog
            // would come too late.
            saved = read_bytes(h.home.work / "highs.kla");
            names = rank_names(table);
            click(table, "E&xit");
        });
        const auto start = std::chrono::steady_clock::now();
        show_highscore_table();
        // An upper bound for the whole run, so an import that waits or reads for long is reported
        // as a failure once it returns.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(before, placeholder_scores);
        EXPECT_EQ(after, c.expected) << "the open dialog shows the table as it now is";
        EXPECT_EQ(highscores.scores[0], std::stoi(c.expected[0]));
        if (c.expected == imported_scores) {
            // "Cäcilie" has 7 characters, so 23 blanks fill it up to 30. The byte \xE4 in the file
            // must show as one "ä".
            EXPECT_EQ(names[1], "Cäcilie" + std::string(23, ' '));
            // The first row's name takes bytes 0 to 29, so the 20 digits of its score start at 30.
            EXPECT_EQ(saved.find("00000000000000005000"), 30u) << "imported rows are kept at once";
        }
    }
}

// The open-file dialog speaks the game's language: the pattern in its name field, sizes, dates
// and file types in the game's locale (not the system's), and columns wide enough for them.
TEST(records_highscore_dialogs, ImportDialogStartsWithThePatternAndSpeaksTheGamesLanguage) {
    // The sizes come from four rows of 55 bytes, 220 together. Only the spelling of the unit
    // differs between the languages.
    const struct {
        int german;
        QLocale::Language language;
        const char* size;
        const char* type;  // from the system's file type descriptions
    } cases[] = {{1, QLocale::German, "220 Bytes", "Einfaches Textdokument"},
                 {0, QLocale::English, "220 bytes", "plain text document"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Home h(c.german);
        std::string four_lines;
        for (int i = 0; i < 4; ++i)
            four_lines += line("Friend", 100 + i, 1);
        write_bytes(h.home.work / "friend.kla", four_lines);
        on_modal("the highscore table", [&](QWidget* table) {
            on_modal("the import file dialog",
                [&](QWidget* w) {
                    auto* dialog = qobject_cast<QFileDialog*>(w);
                    ASSERT_NE(dialog, nullptr);
                    // The name field starts with the pattern of the selected filter, not empty.
                    EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "*.kla");
                    EXPECT_EQ(dialog->locale().language(), c.language);
                    auto* list = dialog->findChild<QTreeView*>("treeView");
                    ASSERT_NE(list, nullptr);
                    QAbstractItemModel* model = list->model();
                    const QModelIndex root = list->rootIndex();
                    // The file model reads the directory in the background, so the row may appear
                    // a little later than the dialog.
                    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 1; }, 5000));
                    const QModelIndex row = model->index(0, 0, root);
                    ASSERT_EQ(row.data().toString(), "friend.kla");
                    // Column 1 holds the size, column 2 the type and column 3 the date of the last
                    // change.
                    EXPECT_EQ(row.siblingAtColumn(1).data().toString(), c.size);
                    const QLocale locale(c.language);
                    const QDateTime changed = QFileInfo(QString::fromStdString((h.home.work / "friend.kla").string())).lastModified();
                    // Formatted with the locale expected for the game's language, so the check
                    // does not depend on the system's own setting.
                    EXPECT_EQ(row.siblingAtColumn(3).data().toString(), locale.toString(changed, QLocale::ShortFormat));
                    EXPECT_EQ(row.siblingAtColumn(2).data().toString(), c.type);
                    QApplication::processEvents();
                    // Checks size, type and date; the name in column 0 is left out.
                    for (int column = 1; column < 4; ++column)
                        EXPECT_GE(list->header()->sectionSize(column), list->sizeHintForIndex(row.siblingAtColumn(column)).width())
                            << column;
                    dialog->reject();
                },
                table);
            click(table, "&Import");
            click(table, "E&xit");
        });
        show_highscore_table();
        // The dialog may change the default locale only while it is open, since other code in the
        // program shares it.
        EXPECT_EQ(QLocale().name(), QLocale::system().name()) << "the default locale is given back";
    }
}

// ---- offer_highscore ---------------------------------------------------------------------------

TEST(records_highscore_dialogs, AQualifyingResultAsksForTheNameThenShowsTheTable) {
    Home h(0);
    std::vector<std::string> shown;
    on_modal("the name dialog", [&](QWidget* ask) {
        // The table opens after the name dialog has been answered, within the same offer_highscore
        // call. Its handler is therefore registered from inside the first one, before OK is
        // clicked.
        on_modal("the highscore table",
            [&](QWidget* table) {
                shown = rank_names(table);
                // 1250 lies between the placeholders 1410 and 1210, which makes it rank 4, index
                // 3.
                EXPECT_EQ(rank_scores(table)[3], "1250");
                // Already on disk while the table is still open: a lost display cannot lose it.
                EXPECT_NE(read_bytes(h.home.work / "highs.kla").find(filled("Winner") + "00000000000000001250003"),
                          std::string::npos);
                click(table, "E&xit");
            },
            ask);
        type(name_field(ask), "Winner");
        click(ask, "OK");
    });
    offer_highscore(1250, 3);
    // Checked in three places: the text shown, the bytes of the name in memory, and the score and
    // level stored with it.
    EXPECT_EQ(shown[3], filled("Winner"));
    EXPECT_EQ(std::string(highscores.names[3].data(), 30), filled("Winner"));
    EXPECT_EQ(highscores.scores[3], 1250);
    EXPECT_EQ(highscores.levels[3], 3);
    EXPECT_EQ(highscores.scores[9], 210) << "the old rank 10 dropped out";
}

TEST(records_highscore_dialogs, AResultThatDoesNotQualifyShowsNoDialog) {
    // The lowest placeholder is 10. A score equal to it must not get in either, so 10 is the
    // boundary case.
    for (int score : {10, 9, -1}) {
        SCOPED_TRACE(score);
        Home h(0);
        // A copy of the whole table, to compare with after the call.
        const auto before = highscores;
        // A dialog opened by mistake would block offer_highscore. The timer still fires in that
        // dialog's event loop, reports the failure and clicks the default button, so the test can
        // go on.
        QTimer watchdog;
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog opened";
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->isDefault())
                        b->click();
            }
        });
        watchdog.start(5);
        offer_highscore(score, 1);
        // Gives the timer a chance to notice a dialog that was opened without blocking the call.
        QApplication::processEvents();
        EXPECT_EQ(highscores.scores, before.scores);
        EXPECT_EQ(highscores.names, before.names);
    }
}
