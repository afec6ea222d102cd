// Where dialogs and message boxes open, how large they are, and what they block.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog.h"
#include "platform/drawing/gdi.h"
#include "platform/dialogs/message_box.h"
#include "platform/windows/window_placement.h"

#include "tests/support/modal.h"
#include "tests/support/temp_home.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

using enum ControlKind;

// A game-like owner: a menu bar above a client area, at a given place on the screen.
struct Owner {
    // The window comes first because the action below takes its address as parent. It deletes the
    // menu bar and the action as its children.
    QWidget window;
    QMenuBar* menu = new QMenuBar;
    QAction* new_game = new QAction(&window);
    // Raised by the lambda connected in the constructor, which holds this Owner's address, so an
    // Owner must stay where it was built.
    int triggered = 0;

    explicit Owner(QPoint at, QSize size = QSize(390, 466)) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The bar lies inside the window's own rectangle, so a point in the client area has to be
        // offset by the bar's height. This call also hands the bar, created without a parent, to
        // the window.
        layout->setMenuBar(menu);
        menu->addMenu(QStringLiteral("&Game"))->addAction(QStringLiteral("&New"));
        layout->addWidget(new QWidget);
        new_game->setShortcut(Qt::Key_F2);
        // F2 counts while this window is the active one, so the tests can tell whether a key press
        // reached the owner.
        new_game->setShortcutContext(Qt::WindowShortcut);
        window.addAction(new_game);
        QObject::connect(new_game, &QAction::triggered, [this] { ++triggered; });
        window.setGeometry(QRect(at, size));
        window.show();
        window.activateWindow();
        // Showing and activating finish in the event loop. Without this pass a test could read a
        // position or focus that has not settled yet.
        QEventLoop().processEvents();
    }
};

// What a window looked like once it was up.
struct Seen {
    // This rectangle leaves the title bar and borders out, the next one includes them. Sizes are
    // checked on this one, staying on the screen on the other.
    QRect geometry;
    QRect frame;
    // Position of control 1 inside the dialog. It stays (0, 0) for a message box, where nothing
    // fills it.
    QPoint control;
    Qt::WindowModality modality = Qt::NonModal;
    QWindow* transient_parent = nullptr;
};

// Call it while the window is up: before a native window exists there is no handle, and the
// transient parent is then recorded as null.
Seen seen_of(QWidget* w) {
    return {w->geometry(), w->frameGeometry(), {}, w->windowModality(), w->windowHandle() ? w->windowHandle()->transientParent() : nullptr};
}

// Runs a one-button dialog and records how it was shown.
Seen show_dialog(QWidget* owner, const DialogTemplate& t, const std::function<void()>& while_open = {}) {
    // The first test repeats this position and size, in dialog units, to compute where the button
    // must be, so change both together.
    const DialogControl controls[] = {{push_button, 1, "OK", 5, 5, 40, 14, style_default}};
    Seen seen;
    run_dialog(owner, t, controls, [&](Dialog& d, DialogMessage m, int) {
        if (m == DialogMessage::shown) {
            // The state is read before while_open runs, since that callback may activate other
            // windows, and before end_dialog closes this one.
            seen = seen_of(dialog_window(d));
            seen.control = dialog_control(d, 1)->pos();
            if (while_open)
                while_open();
            end_dialog(d, 1);
        }
        return true;
    });
    return seen;
}

// Expected rectangles are computed from the template's own font instead of being written as pixel
// numbers, so they follow the font metrics of the machine.
QRect expected_pixels(const DialogTemplate& t, int x, int y, int w, int h) {
    return dialog_rect_to_pixels(dialog_base_units(classic_font(t.font, t.points)), x, y, w, h);
}

// The title bar's real font belongs to the window system, so the bold application font serves as
// the estimate.
int bold_title_width(const QString& caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption);
}

// Available geometry leaves out panels and taskbars the platform reports, so a dialog beneath one
// counts as off the screen.
QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(platform_dialog_placement, WideEnoughForTheCaptionWithTheTemplatesControlsInPlace) {
    TempHome home;
    Owner owner({10, 10});
    // The options dialog's caption on a template narrower than it.
    const DialogTemplate t{.caption = "Kreisla '97 - Einstellungen", .width = 100, .height = 40, .style = dialog_close_box | dialog_centred};
    const Seen seen = show_dialog(&owner.window, t);
    const QRect template_px = expected_pixels(t, 0, 0, t.width, t.height);
    // Text plus room for the title bar's icon and buttons.
    EXPECT_GE(seen.geometry.width(), bold_title_width(QString::fromUtf8(t.caption.data(), t.caption.size())) + 100);
    // The caption may widen the dialog but not make it taller, and the extra width must not shift
    // the button.
    EXPECT_EQ(seen.geometry.height(), template_px.height());
    EXPECT_EQ(seen.control, expected_pixels(t, 5, 5, 40, 14).topLeft());

    // A caption shorter than the template leaves the template's width alone.
    const DialogTemplate wide{.caption = "Info", .width = 300, .height = 40};
    EXPECT_EQ(show_dialog(&owner.window, wide).geometry.size(), expected_pixels(wide, 0, 0, 300, 40).size());
}

TEST(platform_dialog_placement, OverTheOwnerAndOnItsScreen) {
    TempHome home;
    const QRect screen = area();
    const DialogTemplate centred{.caption = "C", .width = 120, .height = 60, .style = dialog_close_box | dialog_centred};
    const DialogTemplate placed{.caption = "P", .x = 20, .y = 10, .width = 120, .height = 60};
    const DialogTemplate huge{.caption = "H", .width = 4000, .height = 3000, .style = dialog_close_box | dialog_centred};

    {
        // The inner block destroys this owner before the edge cases build theirs, so one owner is
        // up at a time.
        Owner owner({10, 10});
        const Seen c = show_dialog(&owner.window, centred);
        EXPECT_EQ(c.geometry.center(), owner.window.geometry().center()) << "centred on the owner, not the screen";
        // x, y count from the owner's client area, below its menu bar.
        const Seen p = show_dialog(&owner.window, placed);
        // bottom() is the bar's last row, hence the + 1: a bar 22 pixels high ends at row 21 and
        // the client area starts at row 22, which is y = 32 on the screen for an owner at (10,
        // 10).
        const QPoint client = owner.window.mapToGlobal(QPoint(0, owner.menu->geometry().bottom() + 1));
        EXPECT_EQ(p.frame.topLeft(), client + expected_pixels(placed, 20, 10, 0, 0).topLeft());
    }
    // On an area of 1920 by 1080 at (0, 0) the first owner is put at (1819, 999), leaving about
    // 100 by 80 pixels for a dialog of 120 by 60 units. The second, at (-300, -300) and 390 by
    // 466, has its centre near (-105, -67), so plain centring would put the dialog's centre off
    // the screen.
    struct {
        const char* name;
        QPoint owner_at;
        const DialogTemplate* t;
    } const cases[] = {
        {"owner at the right bottom corner", screen.bottomRight() - QPoint(100, 80), &placed},
        {"centred over an owner partly off screen", screen.topLeft() - QPoint(300, 300), &centred},
        {"larger than the screen", {10, 10}, &huge},
    };
    for (const auto& c : cases) {
        Owner owner(c.owner_at);
        const Seen seen = show_dialog(&owner.window, *c.t);
        // For the huge template this also demands shrinking, as a frame larger than the area
        // cannot lie inside it.
        EXPECT_TRUE(screen.contains(seen.frame)) << c.name << ": " << seen.frame.x() << "," << seen.frame.y() << " "
                                                 << seen.frame.width() << "x" << seen.frame.height();
    }
}

TEST(platform_dialog_placement, OwnedWindowsBlockOnlyTheirOwnerAndAreItsTransients) {
    TempHome home;
    Owner owner({10, 10});
    const DialogTemplate t{.caption = "Name", .width = 120, .height = 60, .style = dialog_close_box | dialog_centred};

    // A window of its own (the help) stays usable; the owner takes neither clicks nor shortcuts.
    QWidget help;
    auto* scroll = new QPushButton(QStringLiteral("Contents"), &help);
    // Added after the owner was shown, the button needs its own show(). It is in no layout, so it
    // keeps the rectangle given to it.
    auto* owner_button = new QPushButton(QStringLiteral("Click"), &owner.window);
    owner_button->setGeometry(0, 100, 80, 20);
    owner_button->show();
    int help_clicks = 0, owner_clicks = 0;
    QObject::connect(scroll, &QPushButton::clicked, [&] { ++help_clicks; });
    QObject::connect(owner_button, &QPushButton::clicked, [&] { ++owner_clicks; });
    // Keys go to the window that has the focus: the dialog, then the help.
    const Seen owned = show_dialog(&owner.window, t, [&] {
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_F2);
        help.show();
        help.activateWindow();
        // The clicks below need the help window's native handle on screen, and the second F2 needs
        // the help to be active.
        QEventLoop().processEvents();
        // Through the window system, where modality applies.
        QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, scroll->geometry().center());
        // The button is a direct child of the window, so its rectangle is already in the
        // coordinates the click expects. An owner that was not blocked would count this click.
        QTest::mouseClick(owner.window.windowHandle(), Qt::LeftButton, {}, owner_button->geometry().center());
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_F2);
    });
    EXPECT_EQ(help_clicks, 1) << "the help window is not blocked by the dialog";
    EXPECT_EQ(owner_clicks, 0) << "the owner is blocked";
    EXPECT_EQ(owner.triggered, 0) << "the owner's shortcuts are silent while its dialog is open";
    EXPECT_EQ(owned.modality, Qt::WindowModal);
    EXPECT_EQ(owned.transient_parent, owner.window.windowHandle());
    EXPECT_EQ(owner.triggered, 0) << "the owner's shortcuts are silent while its dialog is open";

    // With no owner to block, the dialog must hold the whole application.
    EXPECT_EQ(show_dialog(nullptr, t).modality, Qt::ApplicationModal);
}

// Shows a box over the owner and records it and its text's label once it is up.
struct SeenBox {
    Seen seen;
    int label_lines = 0;
};

SeenBox show_box(QWidget* owner, const std::string& text, const std::string& caption) {
    SeenBox r;
    // The handler is set up before the box opens, because its click on OK is what closes the box
    // and lets show_message_box return. It fills r by reference.
    on_modal<QMessageBox>("the box \"" + caption + "\"", [&r](QMessageBox* box) {
        r.seen = seen_of(box);
        // This is the object name Qt itself gives the label that holds a message box's text.
        const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // Whole-number division: at a line spacing of 17 a label 20 pixels high gives 1 and one of
        // 34 gives 2. A missing label gives 0.
        r.label_lines = label ? label->height() / label->fontMetrics().lineSpacing() : 0;
        box->button(QMessageBox::Ok)->click();
    });
    show_message_box(owner, text, caption, MessageButtons::ok, MessageIcon::question);
    return r;
}

TEST(platform_message_box_placement, CaptionWholeTextUnwrappedWhileTheScreenAllowsOverTheOwner) {
    TempHome home;
    const QRect screen = area();
    Owner owner(screen.center() - QPoint(195, 233));  // room to centre any box on it
    // The path grows with the screen: a width of 1920 gives 137 letters.
    const std::string path(static_cast<std::size_t>(screen.width() / 14), 'x');
    struct {
        const char* name;
        std::string text, caption;
        bool one_line;
    } const cases[] = {
        {"short text, long caption", "Done.", "Whirlytiles '97 Uninstallation", true},
        // Wider than half the screen: a lone "?" must not wrap onto a line of its own.
        {"path question", "Should the directory /home/" + path + " be created ?", "Path does not exist !", true},
        {"wider than the screen", std::string(600, 'w') + " and " + std::string(600, 'v'), "Long", false},
    };
    for (const auto& c : cases) {
        const SeenBox box = show_box(&owner.window, c.text, c.caption);
        const Seen& seen = box.seen;
        EXPECT_GE(seen.geometry.width(), bold_title_width(QString::fromStdString(c.caption)) + 100) << c.name;
        // Checked both ways: the first two texts must stay on one line, the last must not.
        EXPECT_EQ(box.label_lines == 1, c.one_line) << c.name << ": " << box.label_lines << " lines";
        EXPECT_TRUE(screen.contains(seen.frame)) << c.name;
        // A box about as wide as the screen may have to leave the owner's centre to fit, so on a
        // width of 1920 centring is checked for frames up to 1918.
        if (seen.frame.width() < screen.width() - 1) {
            EXPECT_EQ(seen.frame.center(), owner.window.frameGeometry().center()) << c.name;
        }
        EXPECT_EQ(seen.modality, Qt::WindowModal) << c.name;
        EXPECT_EQ(seen.transient_parent, owner.window.windowHandle()) << c.name;
    }
    EXPECT_EQ(show_box(nullptr, "Installation completed", "Whirlytiles '97").seen.modality, Qt::ApplicationModal);
}

}  // namespace
