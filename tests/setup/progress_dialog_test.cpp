// The progress dialog: it runs the work once shown and owns the warnings.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/progress_dialog.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QProgressBar>

#include <string>
#include <vector>

#include "setup/setup_ids.h"
#include "tests/setup/modal_driver.h"
#include "tests/setup/setup_fixture.h"

namespace {

// What the bar went through: each value it took, and "paint" for each time it was painted.
class BarLog : public QObject {
  public:
    std::vector<std::string> events;
    int maximum = 0;

    // The lambda is connected without a context object, so destroying the log does not end the
    // connection: the log has to outlive the bar's last value change.
    void watch(QProgressBar& progress) {
        progress.installEventFilter(this);
        QObject::connect(&progress, &QProgressBar::valueChanged, [this](int v) { events.push_back(std::to_string(v)); });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* progress = static_cast<QProgressBar*>(watched);
            // Read while the bar is being painted, so the test can still check the maximum after
            // the dialog call has returned.
            maximum = progress->maximum();
            // Repaints in a row count as one, since their number is not fixed by the values: 2,
            // paint, paint, 4 is logged as "2", "paint", "4".
            if (events.empty() || events.back() != "paint")
                events.push_back("paint");
        }
        return false;
    }
};

}  // namespace

TEST(setup_progress_dialog, RunsTheInstallationOnceVisibleAndPaintsEveryStep) {
    SetupFixture f;
    setup_state.german = true;
    setup_state.both_help_files = true;
    setup_state.install_dir = f.target.string();
    BarLog log;
    ShownWindows shown;
    // The dialog is created inside the call below, so its bar is found through the Show event,
    // which the filter sees before the window handles it.
    shown.on_show = [&](QWidget& window) {
        if (auto* bar = window.findChild<QProgressBar*>())
            log.watch(*bar);
    };
    EXPECT_EQ(show_progress_dialog(), 1);
    EXPECT_EQ(shown.captions, std::vector<std::string>{"Kreisla '97 wird installiert ..."});
    EXPECT_EQ(log.maximum, 231);
    // Positions above the range show a full bar.
    const std::vector<std::string> expected = {"2",   "paint", "4",   "paint", "6",   "paint", "8",   "paint",
                                               "12",  "paint", "14",  "paint", "34",  "paint", "137", "paint",
                                               "168", "paint", "200", "paint", "231", "paint"};
    // A paint before the first value is optional: the comparison adds 1 to the start if "paint"
    // comes first, otherwise 0.
    std::vector<std::string> after_first_paint(log.events.begin() + (log.events.front() == "paint"), log.events.end());
    EXPECT_EQ(after_first_paint, expected);
    EXPECT_TRUE(setup_state.install_started);
    EXPECT_TRUE(std::filesystem::exists(f.target / "Readme.txt"));
}

TEST(setup_progress_dialog, EnglishUpdateStopsWithItsWarningOwnedByTheDialog) {
    SetupFixture f;
    ASSERT_TRUE(f.install(false, false));
    registry_delete_key(RegistryRoot::current_user, "Software\\Brimtide\\Kreisla97");
    setup_state.mode = setup_mode_update;
    setup_state.install_started = false;
    std::string owner;
    // The driver starts waiting in its constructor, so it must exist before the call that blocks
    // until the warning is answered.
    ModalDriver driver({{"Previous version not found ...", [&](QWidget& w) {
                             // Taken while the box is open; without a parent the owner stays empty
                             // and the last check fails.
                             owner = w.parentWidget() ? w.parentWidget()->window()->windowTitle().toStdString() : "";
                             EXPECT_EQ(box_text(w), "You should restart SETUP.EXE for a complete installation !");
                             answer(w, QMessageBox::Ok);
                         }}});
    EXPECT_EQ(show_progress_dialog(), 0);
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(owner, "Installing Whirlytiles '97 ...");
}
