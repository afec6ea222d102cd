// Every dialog and box of the game is a transient child of the game window, so that a desktop
// (a Wayland compositor above all, where a window cannot place itself) keeps it over the game
// instead of scattering it as a top-level of its own. Also run under a headless Wayland
// compositor by wayland_e2e.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QWindow>

#include "resources/ids.h"
#include "tests/window/window_fixture.h"
#include "window/commands.h"

namespace {

class TransientTest : public WindowTest {};

}  // namespace

using window_transient = TransientTest;

TEST_F(window_transient, DialogsAndBoxesStandOverTheGameWindow) {
    struct Case {
        const char* what;
        int command;
    };
    for (const Case& c : {Case{"About", IDM_ABOUT}, Case{"highscore table", IDM_HIGHSCORES},
                          Case{"Difficulty", IDM_OPTIONS}, Case{"End Game box", IDM_END_GAME}}) {
        bool seen = false;
        check_modal(std::string("the ") + c.what, [&](QWidget* modal) {
            seen = true;
            ASSERT_NE(modal->windowHandle(), nullptr) << c.what;
            EXPECT_EQ(modal->windowHandle()->transientParent(), main_window.window->windowHandle()) << c.what;
            EXPECT_TRUE(modal->isVisible()) << c.what;
            EXPECT_EQ(modal->windowModality(), Qt::WindowModal) << c.what;
        });
        dispatch_command(c.command);
        QApplication::processEvents();
        EXPECT_TRUE(seen) << c.what << " opened no dialog";
    }
}
