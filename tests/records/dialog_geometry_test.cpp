// The game's own dialogs, built from their templates over a game-sized owner: caption whole,
// centred on the owner, on its screen, the template's height kept.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog.h"
#include "platform/drawing/gdi.h"
#include "resources/about_template.h"
#include "resources/highscore_templates.h"
#include "resources/options_templates.h"
#include "tests/support/temp_home.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <span>

namespace {

struct Case {
    const char* name;
    // The template and the controls are referred to, not copied, so both must outlive the loops
    // below.
    const DialogTemplate& t;
    std::span<const DialogControl> controls;
};

TEST(records_dialog_geometry, CaptionWholeCentredOnTheGameAndOnScreen) {
    TempHome home;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QFont title = QApplication::font();
    title.setBold(true);
    const Case cases[] = {
        {"options, German", options_template(true), options_controls(true)},
        {"options, English", options_template(false), options_controls(false)},
        {"name, German", new_highscore_template(true), new_highscore_controls(true)},
        {"name, English", new_highscore_template(false), new_highscore_controls(false)},
        {"table", highscore_table_template(), highscore_table_controls()},
        {"about", about_template(), about_controls()},
    };
    // The game's first-start window, and one pushed against the screen's right edge.
    for (const QPoint at : {QPoint(10, 10), QPoint(screen.right() - 200, 10)}) {
        QWidget game;
        // On an area 1920 wide starting at 0, right() is 1919 and the second window starts at
        // 1719. At 390 wide it ends at 2108, 189 pixels past the edge, with its centre at 1913, so
        // a dialog centred on it would lose nearly half its width.
        game.setGeometry(QRect(at, QSize(390, 466)));
        game.show();
        QEventLoop().processEvents();
        for (const Case& c : cases) {
            // Both stay empty until the shown message fills them, so a dialog that never reports
            // itself shown fails the width checks.
            QRect frame, client;
            run_dialog(&game, c.t, c.controls, [&](Dialog& d, DialogMessage m, int) {
                if (m == DialogMessage::shown) {
                    frame = dialog_window(d)->frameGeometry();
                    client = dialog_window(d)->geometry();
                    end_dialog(d, 1);
                }
                return true;
            });
            // The length is passed along, so the caption needs no terminating zero, and decoding
            // it as UTF-8 keeps umlauts one character wide in the measurement.
            const QString caption = QString::fromUtf8(c.t.caption.data(), static_cast<qsizetype>(c.t.caption.size()));
            const QRect template_px =
                dialog_rect_to_pixels(dialog_base_units(classic_font(c.t.font, c.t.points)), 0, 0, c.t.width, c.t.height);
            EXPECT_GE(client.width(), QFontMetrics(title).horizontalAdvance(caption) + 100) << c.name;
            // Room for the caption may widen the template but never narrow it.
            EXPECT_GE(client.width(), template_px.width()) << c.name;
            EXPECT_EQ(client.height(), template_px.height()) << c.name;
            EXPECT_TRUE(screen.contains(frame)) << c.name;
            // Centred on the game, unless the screen's edge is in the way.
            QRect centred = frame;
            // The dialog's own frame, moved to where plain centring would put it. As the size is
            // the same, the distance between the two centres is how far the dialog was shifted.
            centred.moveCenter(game.frameGeometry().center());
            // One pixel in one direction is allowed for rounding when odd and even sizes are
            // halved. Where the centred frame would leave the screen, overlapping the game is
            // enough.
            if (screen.contains(centred))
                EXPECT_LE((frame.center() - centred.center()).manhattanLength(), 1) << c.name;
            else
                EXPECT_TRUE(frame.intersects(game.frameGeometry())) << c.name << ": over the game";
        }
    }
}

}  // namespace
