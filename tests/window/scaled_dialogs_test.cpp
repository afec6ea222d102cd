// The dialogs' pictures on a screen of twice the density: the program icon, the About icon and
// the title bitmap are their double-size drawings, not the small ones enlarged.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>
#include <vector>

#include "resources/ids.h"
#include "tests/window/window_fixture.h"

namespace {

// Set before the test main makes its QApplication, which reads it once.
const bool scaled = [] { return setenv("QT_SCALE_FACTOR", "2", 1) == 0; }();

// Premultiplied, so that fully transparent pixels compare equal whatever colour they carry.
QImage flat(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

using window_scaled_dialogs = WindowTest;

TEST_F(window_scaled_dialogs, PicturesAreTheDoubleSizeDrawings) {
    ASSERT_TRUE(scaled);
    struct Case {
        int command;
        std::vector<const char*> pictures;  // the double-size drawings the dialog must show
    };
    for (const Case& c : {Case{IDM_HIGHSCORES, {":/icons/main32@2x.png", ":/icons/logo@2x.png"}},
                          Case{IDM_ABOUT, {":/icons/main32@2x.png", ":/icons/about32@2x.png"}}}) {
        std::vector<QImage> shown;
        bool all_sharp = true;
        check_modal("the dialog of command " + std::to_string(c.command), [&](QWidget* dialog) {
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                const QPixmap picture = label->pixmap();
                if (picture.isNull())
                    continue;
                all_sharp = all_sharp && picture.devicePixelRatio() == 2.0;
                shown.push_back(flat(picture.toImage()));
            }
        });
        dispatch_command(c.command);
        EXPECT_TRUE(all_sharp) << c.command;
        for (const char* path : c.pictures) {
            const QImage want = flat(QImage(QString::fromLatin1(path)));
            ASSERT_FALSE(want.isNull()) << path;
            bool found = false;
            for (const QImage& image : shown)
                found = found || image == want;
            EXPECT_TRUE(found) << c.command << ": " << path << " is not shown";
        }
    }
}

}  // namespace
