#pragma once
// A real main window for a test: settings and highscores from a fresh home, the window created
// and shown on the offscreen platform, and the shut-down run at the end.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/status_bar.h"
#include "records/highscores.h"
#include "records/settings.h"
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

    // Runs check on the next modal dialog or message box once it is open, then closes it.
    static void on_next_modal(std::function<void(QWidget*)> check) {
        QTimer::singleShot(50, [check] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            check(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
    }

    TempHome home;
};
