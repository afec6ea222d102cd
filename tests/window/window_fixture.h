#pragma once
// A real main window for a test: settings and highscores from a fresh home, the window created
// and shown on the offscreen platform, and the shut-down run at the end. Dialogs are waited for
// with tests/support/modal.h.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QWidget>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/drawing/status_bar.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "tests/support/game_status_bar.h"
#include "tests/support/modal.h"
#include "tests/support/status_text.h"
#include "tests/support/temp_home.h"
#include "window/commands.h"
#include "window/creation.h"
#include "window/game_window.h"
#include "window/main_window.h"
#include "window/status.h"

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_state = GameState{};
        main_window = MainWindow{};
        read_settings();
        load_highscores();
        ASSERT_TRUE(create_main_window());
        show_main_window();
    }
    void TearDown() override {
        close();
        delete main_window.window;
        main_window = MainWindow{};
    }
    void close() {
        if (main_window.window && !main_window.destroyed)
            main_window.window->close();
    }
    static std::string part(int i) { return status_text(*game_status_bar(), i); }
    static std::string title() { return main_window.window->windowTitle().toStdString(); }

    TempHome home;
};
