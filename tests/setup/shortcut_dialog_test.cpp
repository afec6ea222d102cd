// The shortcut dialog: only the ticked launchers are made.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/shortcut_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/setup/modal_driver.h"
#include "tests/setup/setup_fixture.h"

namespace fs = std::filesystem;

namespace {

// The order is that of Case::made, since the test compares the two by index.
std::vector<fs::path> launchers(const SetupFixture& f, const char* name) {
    return {f.home.root / "Desktop" / name, f.home.data / "applications" / name, f.home.config / "autostart" / name};
}

}  // namespace

// The dialog blocks inside show_shortcut_dialog, so its handling is handed to the driver
// beforehand, and the results are checked after the call returns.
TEST(setup_shortcut_dialog, StartsUncheckedAndMakesOnlyTheLaunchersTicked) {
    struct Case {
        const char* what;
        std::vector<const char*> ticks;
        std::vector<bool> made;  // desktop, start menu, startup
    };
    // The tick texts include the & of the mnemonic, as in the button's own text. In the last row
    // two boxes are ticked, so files 0 and 2 must exist and file 1 must not.
    const Case cases[] = {
        {"none", {}, {false, false, false}},
        {"start menu only", {"In the &start menu"}, {false, true, false}},
        {"desktop and startup", {"Icon on the &desktop", "In the start&up folder"}, {true, false, true}},
    };
    for (const Case& c : cases) {
        // A fresh home for each case, so a launcher made by an earlier case cannot be found in a
        // later one.
        SetupFixture f;
        // Not German, hence the launcher name Whirlytiles.desktop below.
        ASSERT_TRUE(f.install(false, false));
        int checked_at_start = 0;
        ModalDriver driver({{"Dialog", [&](QWidget& w) {
                                 // A bool adds 0 or 1, so the sum is the number of boxes ticked
                                 // before the test touches them.
                                 for (QCheckBox* box : w.findChildren<QCheckBox*>())
                                     checked_at_start += box->isChecked();
                                 // Neither Escape nor the close box leaves this dialog.
                                 press_key(w, Qt::Key_Escape);
                                 // Both attempts come before the ticks: had either closed the
                                 // dialog, the visibility check would report it.
                                 w.close();
                                 EXPECT_TRUE(w.isVisible()) << "still open";
                                 for (const char* tick : c.ticks)
                                     find_by_text<QCheckBox>(w, tick)->click();
                                 click(w, "&OK");
                             }}});
        EXPECT_EQ(show_shortcut_dialog(), 1) << c.what;
        EXPECT_TRUE(driver.finished()) << c.what;
        EXPECT_EQ(checked_at_start, 0) << c.what;
        const auto files = launchers(f, "Whirlytiles.desktop");
        // Unticked places are checked as well, so a launcher too many fails like one too few.
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(fs::exists(files[i]), c.made[i]) << c.what << ": " << files[i];
    }
}
