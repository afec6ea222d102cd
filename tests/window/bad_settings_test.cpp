// Settings edited by hand, as the real main window meets them at its start: a window the player
// can see and use, a game that runs, and what is saved at the end keeps its columns.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QScreen>

#include <string>

#include "platform/registry/registry.h"
#include "resources/ids.h"
#include "tests/window/window_fixture.h"

namespace {

const char* const settings_key = "Software\\Brimtide\\Kreisla97";

// A key that cannot be opened gives an empty string, which the length check on LastPos would
// catch.
std::string stored(const char* name) {
    RegistryKey key;
    std::string value;
    if (registry_open_key(RegistryRoot::current_user, settings_key, key))
        registry_read_string(key, name, value);
    return value;
}

// One case: what becomes the end of the test's name, the other two are written to the store
// exactly as they stand.
struct Fields {
    const char* what;
    const char* last_pos;
    const char* options;
};

class BadSettingsTest : public WindowTest, public testing::WithParamInterface<Fields> {
  protected:
    // The values must be in the store before WindowTest::SetUp runs, or the window would start
    // without them.
    void SetUp() override {
        RegistryKey key;
        ASSERT_TRUE(registry_create_key(RegistryRoot::current_user, settings_key, key));
        ASSERT_TRUE(registry_write_string(key, "LastPos", GetParam().last_pos));
        ASSERT_TRUE(registry_write_string(key, "Options", GetParam().options));
        WindowTest::SetUp();
    }
};

}  // namespace

TEST_P(BadSettingsTest, TheWindowIsSeenAndTheGameRuns) {
    // Lets pending show and resize events run before the geometry is read.
    QApplication::processEvents();
    const QRect outer = main_window.window->frameGeometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Overlapping the primary screen is enough here; the window need not lie wholly on it.
    EXPECT_TRUE(screen->geometry().intersects(outer)) << "on the screen";
    EXPECT_LE(outer.width(), screen->virtualSize().width()) << "no larger than the desktop";
    EXPECT_LE(outer.height(), screen->virtualSize().height());
    EXPECT_GT(main_window.client->width(), 0);
    EXPECT_GT(main_window.client->height(), 0);

    dispatch_command(IDM_NEW_GAME);
    EXPECT_TRUE(game_state.running);
    EXPECT_GT(game_state.tick_period, 0);
    // Whatever Options held, be it empty, negative or 99999, the board's side must end up from 13
    // to 41.
    EXPECT_GE(board.n, 13);
    EXPECT_LE(board.n, 41);
    // repaint draws at once, so the painting code runs with these settings before the window
    // closes.
    main_window.client->repaint();
    // The store is read after closing, because the settings are saved at the end.
    close();
    // Four fields of five characters and three commas make 4 * 5 + 3 = 23. The empty text must
    // grow to that length, and the one with a six-digit field, 24 characters long, must shrink to
    // it.
    EXPECT_EQ(stored("LastPos").size(), 23u);
    EXPECT_EQ(stored("Options"), GetParam().options) << "left as it was typed";
}

// The last argument names each case after its what field; GoogleTest wants such names unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(window_bad_settings, BadSettingsTest,
                         testing::Values(Fields{"empty", "", "00000,00040,99999,00000,00000"},
                                         Fields{"zeros", "00000,00000,00000,00000", ""},
                                         Fields{"inside_out", "00500,00500,00100,00100", "-0001,-0003,00000,99999,-9999"},
                                         Fields{"whole_range", "-9999,-9999,99999,99999", "00003,00018,00041,00005,00010"},
                                         Fields{"blanks_signs_six_digits", "   42,-0001,4 2  ,000001",
                                                "00001,00003,00021,00001,00005"}),
                         [](const testing::TestParamInfo<Fields>& test_info) { return std::string(test_info.param.what); });
