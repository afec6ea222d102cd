// The options dialog: its template, the trackbars' positions and what OK stores.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "platform/registry/registry.h"
#include "records/dialog_context.h"
#include "records/settings.h"
#include "tests/support/modal.h"
#include "tests/support/temp_home.h"

namespace {


// Finds the button by its exact text, the mnemonic's ampersand included, so the caller must pass
// the text of the dialog's current language. Only the first match is clicked. Without a match the
// test is marked failed but runs on, as ADD_FAILURE does not return.
void click(QWidget* dialog, const char* text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(text)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text;
}

// The trackbars by their rows, top to bottom: board size, speed, types, mutants, handicap.
QSlider* trackbar(QWidget* dialog, int row) { return control_at<QSlider>(dialog, 65, 5 + 35 * row, 110, 30); }

// The values are row numbers for trackbar(), so their order must follow the layout: types is 2,
// which gives y = 5 + 35 * 2 = 75. The stored text and set_difficulty() use another order, with
// speed first and the board size third.
enum Row { board_size, speed, types, mutants, handicap };

// Gives a test its own home, fresh global settings and a counter of layout requests. The relayout
// callback captures this, so a Home must stay in place and outlive every dialog run that may call
// it.
struct Home {
    TempHome home;
    int relayouts = 0;
    explicit Home(int german) {
        settings = Settings{};
        settings.data_path = home.work.string();
        settings.german = german;
        read_settings();  // creates the settings key with its defaults
        // Set again because reading an empty store puts the default, German, into the record;
        // without this line Home(0) would run the German dialog. The store's own language value
        // stays as read_settings() wrote it.
        settings.german = german;
        dialog_context = DialogContext{};
        dialog_context.relayout = [this] { ++relayouts; };
    }
    // Reads the text back from the store, not from the settings in memory. A missing key or value
    // gives an empty string.
    std::string stored_options() const {
        RegistryKey key;
        std::string value;
        if (registry_open_key(RegistryRoot::current_user, "Software\\Brimtide\\Kreisla97", key))
            registry_read_string(key, "Options", value);
        return value;
    }
};

// Changes only the record in memory. The store keeps the defaults Home wrote, which lets a test
// tell a save from no save. Call it after constructing Home, which resets the record.
void set_difficulty(int speed, int types, int dimensions, int mutants, int handicap) {
    settings.speed = speed, settings.types = types, settings.dimensions = dimensions;
    settings.mutants = mutants, settings.handicap = handicap;
}

}  // namespace

TEST(records_options_dialog, IsBuiltAsItsTemplateInBothLanguages) {
    for (int german : {1, 0}) {
        SCOPED_TRACE(german ? "German" : "English");
        Home h(german);
        const struct {
            int y;
            const char* german;
            const char* english;
            int minimum, maximum;
        } rows[] = {
            {15, "&Feldgröße:", "&Dimensions:", 13, 41},
            {50, "&Geschwindigkeit:", "&Speed:", 1, 3},
            {85, "&Blocktypen:", "&Types:", 3, 18},
            {120, "&Mutanten:", "&Mutants:", 1, 5},
            {155, "&Handicap:", "&Handicap:", 2, 10},
        };
        const struct {
            int x;
            const char* german;
            const char* english;
            bool is_default;
        } buttons[] = {{5, "&OK", "&OK", true}, {65, "&Standard", "De&fault", false}, {125, "&Abbruch", "&Cancel", false}};
        // The handler is set up before run_options_dialog(), since that call returns only once the
        // dialog is closed. The handler must therefore end by closing it.
        on_modal("the Difficulty dialog", [&](QWidget* d) {
            EXPECT_EQ(d->windowTitle().toStdString(), german ? "Kreisla '97 - Einstellungen" : "Whirlytiles '97 - Options");
            EXPECT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint);
            // The window may be wider than the template, for its caption; never narrower or taller.
            const QSize template_size = dialog_rect_to_pixels(dialog_base_units(d->font()), 0, 0, 180, 203).size();
            EXPECT_EQ(d->height(), template_size.height());
            EXPECT_GE(d->width(), template_size.width());
            // Index i picks both the expected row and its trackbar. A label sits 10 units below
            // the top of its bar: for i = 2 the label is at 85 and the bar at 75.
            for (int i = 0; i < 5; ++i) {
                SCOPED_TRACE(rows[i].english);
                QLabel* label = control_at<QLabel>(d, 5, rows[i].y, 60, 8);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text().toStdString(), german ? rows[i].german : rows[i].english);
                QSlider* bar = trackbar(d, i);
                ASSERT_NE(bar, nullptr);
                EXPECT_EQ(bar->minimum(), rows[i].minimum);
                EXPECT_EQ(bar->maximum(), rows[i].maximum);
                EXPECT_EQ(bar->tickPosition(), QSlider::TicksAbove);
                EXPECT_EQ(label->buddy(), bar) << "the mnemonic moves to its trackbar";
            }
            for (const auto& b : buttons) {
                auto* button = control_at<QPushButton>(d, b.x, 180, 50, 14);
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->text().toStdString(), german ? b.german : b.english);
                EXPECT_EQ(button->isDefault(), b.is_default);
            }
            EXPECT_TRUE(trackbar(d, board_size)->hasFocus());
            click(d, german ? "&Abbruch" : "&Cancel");
        });
        EXPECT_FALSE(run_options_dialog());
    }
}

TEST(records_options_dialog, PositionsComeFromSettingsAtTheNearestEndOfTheirRange) {
    // The inputs are in the order of set_difficulty(), but shown is in row order, so 2, 10, 31, 3,
    // 8 is expected as 31, 2, 10, 3, 8. Out of range values move to the nearer end: types -4 shows
    // as 3, and 99 as 18.
    const struct {
        const char* what;
        int speed, types, dimensions, mutants, handicap;
        std::vector<int> shown;  // board size, speed, types, mutants, handicap
    } cases[] = {
        {"each value on its own trackbar", 2, 10, 31, 3, 8, {31, 2, 10, 3, 8}},
        {"below the ranges", 0, -4, 8, 0, 1, {13, 1, 3, 1, 2}},
        {"above the ranges", 9, 99, 50, 6, 11, {41, 3, 18, 5, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home h(0);
        set_difficulty(c.speed, c.types, c.dimensions, c.mutants, c.handicap);
        std::vector<int> shown;
        on_modal("the Difficulty dialog", [&](QWidget* d) {
            for (int row = 0; row < 5; ++row)
                shown.push_back(trackbar(d, row)->value());
            click(d, "&Cancel");
        });
        EXPECT_FALSE(run_options_dialog());
        EXPECT_EQ(shown, c.shown);
        // The trackbar showed the bounded value, yet the record must still hold the original, such
        // as speed 9 shown as 3.
        EXPECT_EQ(settings.speed, c.speed) << "Cancel keeps even a value out of range";
        EXPECT_EQ(settings.dimensions, c.dimensions);
    }
}

TEST(records_options_dialog, OkStoresEachTrackbarInItsOwnField) {
    Home h(0);
    // Each starting value differs from the one set below, so a field that OK fails to store is
    // noticed.
    set_difficulty(1, 3, 21, 1, 5);
    on_modal("the Difficulty dialog", [](QWidget* d) {
        trackbar(d, board_size)->setValue(40);
        trackbar(d, speed)->setValue(3);
        trackbar(d, types)->setValue(17);
        trackbar(d, mutants)->setValue(4);
        trackbar(d, handicap)->setValue(9);
        click(d, "&OK");
    });
    EXPECT_TRUE(run_options_dialog());
    EXPECT_EQ(settings.dimensions, 40);
    EXPECT_EQ(settings.speed, 3);
    EXPECT_EQ(settings.types, 17);
    EXPECT_EQ(settings.mutants, 4);
    EXPECT_EQ(settings.handicap, 9);
    // The stored order is speed, types, dimensions, mutants, handicap, each padded to five digits;
    // the board size 40 moves from the first row to the third field.
    EXPECT_EQ(h.stored_options(), "00003,00017,00040,00004,00009");
    EXPECT_EQ(h.relayouts, 1);
}

TEST(records_options_dialog, DefaultThenOkStoresTheDefaults) {
    Home h(1);
    // Starts every trackbar at its maximum, so the default button has to move all five.
    set_difficulty(3, 18, 41, 5, 10);
    std::vector<int> after_default;
    on_modal("the Difficulty dialog", [&](QWidget* d) {
        click(d, "&Standard");
        for (int row = 0; row < 5; ++row)
            after_default.push_back(trackbar(d, row)->value());
        // Checked while the dialog is still open, after the trackbars have moved but before OK.
        EXPECT_EQ(settings.speed, 3) << "Default alone stores nothing";
        click(d, "&OK");
    });
    EXPECT_TRUE(run_options_dialog());
    // Row order again: the board size 21 comes first here and third in the stored text below.
    EXPECT_EQ(after_default, (std::vector<int>{21, 1, 3, 1, 5}));
    EXPECT_EQ(h.stored_options(), "00001,00003,00021,00001,00005");
}

TEST(records_options_dialog, CancelEscapeAndTheCloseBoxChangeNothing) {
    const struct {
        const char* what;
        std::function<void(QWidget*)> act;
    } cases[] = {
        {"Default then Cancel", [](QWidget* d) { click(d, "De&fault"), click(d, "&Cancel"); }},
        {"Escape", [](QWidget* d) {
             // The key goes to the focused control, not to the dialog itself, so the test also
             // covers Escape being passed up from there.
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d->focusWidget(), &press);
         }},
        {"close box", [](QWidget* d) { d->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home h(0);
        set_difficulty(2, 10, 31, 3, 8);
        on_modal("the Difficulty dialog", [&](QWidget* d) {
            // Makes a change that each way of closing has to discard; otherwise an unwanted save
            // of the speed could go unseen.
            trackbar(d, speed)->setValue(3);
            // Keeps a failed close from blocking the test forever: after a second it records the
            // failure and cancels. With the dialog as context object, the timer does not fire once
            // the dialog is destroyed.
            QTimer::singleShot(1000, d, [d] {
                ADD_FAILURE() << "the dialog stayed open";
                click(d, "&Cancel");
            });
            c.act(d);
        });
        EXPECT_FALSE(run_options_dialog());
        EXPECT_EQ(settings.speed, 2);
        EXPECT_EQ(settings.types, 10);
        EXPECT_EQ(settings.dimensions, 31);
        // These are the defaults Home stored, not the 2, 10, 31, 3, 8 in memory, so even writing
        // back the unchanged settings would fail here.
        EXPECT_EQ(h.stored_options(), "00001,00003,00021,00001,00005");
        EXPECT_EQ(h.relayouts, 0);
    }
}
