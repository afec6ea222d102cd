// Dialogs from templates: geometry in dialog units, messages to the procedure, keys and closing.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog.h"

#include "platform/drawing/gdi.h"
#include "tests/support/dialog_readback.h"
#include "tests/support/temp_home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using enum ControlKind;

// Input as the user gives it. A key goes to the focus widget and, unused, on to its parents;
// sent this way Qt also tries it as a shortcut first. A click goes to the control that Qt finds
// under the point, so controls that let clicks through are passed over as on screen.
void press_key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    // Some widget must have the focus before a key can be sent, so scripts call set_control_focus
    // first. The assertion leaves only this helper; the calling script runs on.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    // The focus is looked up again because the press may have moved it, as a mnemonic does. The
    // release then goes to the widget that has the focus now, or nowhere if none has it.
    if (QWidget* now = QApplication::focusWidget())
        QApplication::sendEvent(now, &release);
}

void type_text(const QString& text) {
    // Each character is a key event of its own with key code 0 and only its text set, so an edit's
    // limit and character filter act on one character at a time.
    for (const QChar ch : text)
        press_key(0, Qt::NoModifier, QString(ch));
}

// Runs a real event loop for the given time, so timers and queued events get their turn; sendEvent
// alone delivers just the one event.
void wait_ms(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Event {
    DialogMessage message;
    int id;
    bool operator==(const Event&) const = default;
};

// Runs a dialog; when it is on screen, runs the script and ends the dialog with 99 if the
// script did not end it. Every message reaches the log; the procedure handles nothing itself.
struct Outcome {
    std::vector<Event> log;
    int result = 0;
};

// The script runs inside the shown message, so whatever it triggers enters this same lambda again
// while that call is still active. Given `also`, its answer replaces the default one entirely,
// including the answer to init. Without it only init counts as handled, and a close or command
// goes on to the dialog's own handling.
Outcome run(const DialogTemplate& t, std::span<const DialogControl> controls, const std::function<void(Dialog&)>& script,
        const std::function<bool(Dialog&, DialogMessage, int)>& also = {}) {
    Outcome r;
    r.result = run_dialog(nullptr, t, controls, [&](Dialog& d, DialogMessage m, int id) {
        // Logged before anything is handled, so a message set off by the script comes after the
        // shown entry that started it.
        r.log.push_back({m, id});
        bool handled = also ? also(d, m, id) : m == DialogMessage::init;
        if (m == DialogMessage::shown) {
            script(d);
            end_dialog(d, 99);
        }
        return handled;
    });
    return r;
}

// Keeps the ids in order of arrival with repeats, so comparing the whole list also catches a
// command sent twice or one too many.
std::vector<int> commands(const Outcome& r) {
    std::vector<int> ids;
    for (const Event& e : r.log)
        if (e.message == DialogMessage::command)
            ids.push_back(e.id);
    return ids;
}

// Clicks through the window, so that Qt finds the control under the point as a user's click would.
void click_at(Dialog& d, QWidget* control, QPoint local) {
    QWidget* window = dialog_window(d);
    const QPoint at = control->mapTo(window, local);
    QWidget* target = window->childAt(at);
    ASSERT_NE(target, nullptr);
    // The position is mapped into the widget that was found, which need not be the control asked
    // for. Mouse events carry coordinates of their receiver, so reusing `local` would be wrong
    // whenever the two differ.
    const QPointF inside = target->mapFrom(window, at);
    const QPointF global = window->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // On release the list of held buttons is already empty, while the button that caused the event
    // is still the left one.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

const DialogTemplate about{.caption = "Information", .width = 192, .height = 71};
const DialogControl about_controls[] = {
    {push_button, 1, "&OK", 20, 44, 50, 16, style_default},
    {text, -1, "Kreisla '97\nWhirlytiles '97\nVersion 1.00", 30, 5, 61, 27, style_centre},
    {frame, -1, "", 94, 36, 92, 28, style_grey | style_sunken},
};

TEST(platform_dialog, GeometryInDialogUnitsOfTheDialogFont) {
    TempHome home;
    QRect client, button;
    Outcome r = run(about, about_controls, [&](Dialog& d) {
        // Both rectangles are copied while the dialog is on screen, because the checks below run
        // after run has returned and the dialog has ended.
        client = dialog_window(d)->rect();
        button = dialog_control(d, 1)->geometry();
    });
    // DejaVu Sans 8 pt: base units 7 x 13, so 192 x 71 units are 336 x 115 pixels (115.4 rounded)
    // and the button at 20,44 of 50 x 16 units sits at 35,72 (71.5 rounded up), 88 x 26.
    EXPECT_EQ(client.size(), QSize(336, 115));
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: x is 20 * 7 / 4 = 35, the width 50 * 7 / 4 = 87.5 becomes 88, and the height is 16 *
    // 13 / 8 = 26.
    EXPECT_EQ(button, QRect(35, 72, 88, 26));
    EXPECT_EQ(r.result, 99);

    struct {
        const char* face;
        int points, x, y;
    } const fonts[] = {{"MS Sans Serif", 8, 7, 13}, {"Small Fonts", 7, 6, 11}};
    for (const auto& f : fonts) {
        // The units depend on the font, so the same template numbers give other pixels: 60 units
        // across are 105 pixels at a base of 7 but 90 at a base of 6.
        const DialogBaseUnits units = dialog_base_units(classic_font(f.face, f.points));
        EXPECT_EQ(units.x, f.x) << f.face;
        EXPECT_EQ(units.y, f.y) << f.face;
    }
}

TEST(platform_dialog, MessagesReachTheProcedureInOrder) {
    TempHome home;
    const DialogTemplate t{.caption = "Choice", .width = 192, .height = 80};
    const DialogControl controls[] = {
        {push_button, 1001, "&Update", 5, 25, 55, 14, style_default},
        {push_button, 1002, "&Remove", 70, 25, 50, 14},
        {check_box, 1009, "&Desktop", 5, 45, 80, 10},
        {radio_button, 1003, "&Both", 5, 60, 80, 10},
        // A group box listed after the controls it surrounds must not swallow their clicks.
        {group_box, -1, "Types", 2, 40, 100, 38},
    };
    Outcome r = run(t, controls, [](Dialog& d) {
        click_at(d, dialog_control(d, 1002), QPoint(10, 10));
        // Six pixels from the left at half height aims at the indicator of the check box. The
        // group box spans units 40 to 78 downwards and so covers this control and the radio button
        // completely.
        click_at(d, dialog_control(d, 1009), QPoint(6, dialog_control(d, 1009)->height() / 2));
        click_at(d, dialog_control(d, 1003), QPoint(6, dialog_control(d, 1003)->height() / 2));
        EXPECT_TRUE(is_checked(d, 1009));
        EXPECT_TRUE(is_checked(d, 1003));
    });
    // Stops here when the log is too short, since the next lines index its first two entries.
    ASSERT_GE(r.log.size(), 2u);
    EXPECT_EQ(r.log.front(), (Event{DialogMessage::init, 0}));
    EXPECT_EQ(r.log[1], (Event{DialogMessage::shown, 0}));
    EXPECT_EQ(commands(r), (std::vector<int>{1002, 1009, 1003}));
}

// with_default decides whether the Update button carries the default style; `command` is the one
// id that the key must produce.
struct KeyCase {
    const char* name;
    int focus;  // control id that has the focus
    int key;
    bool with_default;
    int command;
};

class DialogKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(DialogKeys, EnterAndEscapeBecomeCommands) {
    TempHome home;
    const KeyCase c = GetParam();
    const DialogTemplate t{.caption = "Keys", .width = 170, .height = 70};
    const DialogControl controls[] = {
        {edit, 1000, "", 4, 4, 160, 14, style_border},
        {push_button, 1001, "&Update", 5, 25, 55, 14, c.with_default ? style_default : style_none},
        {push_button, 1016, "&Export", 60, 25, 50, 14},
        {check_box, 1009, "&Desktop", 5, 45, 80, 10},
    };
    bool open_after_key = false;
    Outcome r = run(t, controls, [&](Dialog& d) {
        set_control_focus(d, c.focus);
        press_key(c.key);
        // Read inside the script, because run ends the dialog right after it and the window would
        // then be gone whatever the key had done.
        open_after_key = dialog_window(d)->isVisible();
    });
    // The braces build a list holding this one id. The key must therefore cause exactly one
    // command, and not, say, a button click followed by id_ok as well.
    EXPECT_EQ(commands(r), std::vector<int>{c.command}) << c.name;
    EXPECT_TRUE(open_after_key) << "only end_dialog closes a dialog";
}

INSTANTIATE_TEST_SUITE_P(
    platform_dialog, DialogKeys,
    testing::Values(KeyCase{"enter in edit clicks the default button", 1000, Qt::Key_Return, true, 1001},
                    KeyCase{"enter on another button clicks that one", 1016, Qt::Key_Return, true, 1016},
                    KeyCase{"enter on a check box clicks the default", 1009, Qt::Key_Enter, true, 1001},
                    KeyCase{"enter without default button sends ok", 1000, Qt::Key_Return, false, id_ok},
                    KeyCase{"escape sends cancel", 1000, Qt::Key_Escape, true, id_cancel}),
    [](const testing::TestParamInfo<KeyCase>& test_info) {
        // GoogleTest builds the test's name from this text and accepts only letters, digits and
        // underscores there, so the blanks of the description are replaced.
        std::string name = test_info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(platform_dialog, CloseBoxSendsCloseThenCancelUnlessTaken) {
    TempHome home;
    const DialogTemplate with_box{.caption = "Box", .width = 100, .height = 40};
    const DialogTemplate without_box{.caption = "No box", .width = 100, .height = 40, .style = dialog_plain};
    const DialogControl controls[] = {{push_button, 1, "OK", 5, 5, 50, 14, style_default}};

    Qt::WindowFlags flags;
    Outcome r = run(with_box, controls, [&](Dialog& d) {
        flags = dialog_window(d)->windowFlags();
        dialog_window(d)->close();
    });
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The log's last two entries are checked from the back: the procedure left close unhandled, so
    // the cancel command followed it. Ending the dialog with 99 afterwards adds no entry.
    EXPECT_EQ(r.log.back(), (Event{DialogMessage::command, id_cancel}));
    EXPECT_EQ(r.log[r.log.size() - 2], (Event{DialogMessage::close, 0}));

    bool open = false;
    Outcome taken = run(
        without_box, controls,
        [&](Dialog& d) {
            flags = dialog_window(d)->windowFlags();
            dialog_window(d)->close();
            // close() has returned by now, so a window still visible here means that the
            // procedure's answer kept it open.
            open = dialog_window(d)->isVisible();
        },
        [](Dialog&, DialogMessage m, int) { return m == DialogMessage::close || m == DialogMessage::init; });
    // Without the button in its frame the window can still be asked to close from the program, and
    // that request goes through the procedure just the same.
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(commands(taken).empty());
    EXPECT_TRUE(open);

    // The procedure ending the dialog on cancel gives its result to the caller.
    const int result = run_dialog(nullptr, with_box, controls, [](Dialog& d, DialogMessage m, int id) {
        // One call sets off the whole chain: the window's close sends the close message, the false
        // answer to it lets the cancel command follow, and that ends the dialog with -1.
        if (m == DialogMessage::shown)
            dialog_window(d)->close();
        if (m == DialogMessage::command && id == id_cancel)
            end_dialog(d, -1);
        // Only close is reported as unhandled. Answering true to it as well would stop the cancel
        // command, and the dialog would stay open.
        return m != DialogMessage::close;
    });
    EXPECT_EQ(result, -1);
}

TEST(platform_dialog, EndingInInitNeverShowsTheDialog) {
    TempHome home;
    std::vector<DialogMessage> seen;
    const int result = run_dialog(nullptr, about, about_controls, [&](Dialog& d, DialogMessage m, int) {
        seen.push_back(m);
        // The result is set before the window appears. The log must then hold init alone: no shown
        // message and no close or cancel for a dialog that nobody saw.
        if (m == DialogMessage::init)
            end_dialog(d, 7);
        return true;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(seen, std::vector<DialogMessage>{DialogMessage::init});
}

const DialogTemplate options{.caption = "Options", .width = 180, .height = 80, .font = "Small Fonts", .points = 7};
// The two trackbars differ in style_selection: 1012 has the band and 1011 does not, so the second
// one serves as the counter-check.
const DialogControl options_controls[] = {
    {text, -1, "&Dimensions:", 5, 15, 60, 8},
    {trackbar, 1012, "", 65, 5, 110, 30, style_ticks_top | style_selection},
    {text, -1, "&Speed:", 5, 50, 60, 8},
    {trackbar, 1011, "", 65, 40, 110, 30, style_ticks_top},
    {push_button, 1, "&OK", 5, 65, 50, 14, style_default},
};

// Columns of the middle row of a trackbar's channel painted in the highlight colour.
std::pair<int, int> highlight_run(QWidget* slider) {
    // Searches all rows of the grabbed picture and returns the smallest and largest column with
    // exactly the highlight colour, or -1 for both when there is none. Blended edge pixels do not
    // match, and gaps between the two columns go unnoticed.
    const QImage image = slider->grab().toImage();
    const QColor highlight = slider->palette().color(QPalette::Highlight);
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == highlight) {
                if (first < 0 || x < first)
                    first = x;
                last = std::max(last, x);
            }
    return {first, last};
}

TEST(platform_dialog, TrackbarRangePositionAndSelectionBand) {
    TempHome home;
    Outcome r = run(options, options_controls, [](Dialog& d) {
        set_trackbar_range(d, 1012, 13, 41);
        set_trackbar_selection(d, 1012, 21, 31);
        set_trackbar_range(d, 1011, 1, 3);
        struct {
            // Positions outside 13 to 41 are pulled to the nearer end: 50 becomes 41 and 5 becomes
            // 13. The last entry must stay 13, since the band check below expects the thumb at the
            // left end.
            int set, shown;
        } const positions[] = {{21, 21}, {50, 41}, {5, 13}, {13, 13}};
        for (const auto& p : positions) {
            set_trackbar_position(d, 1012, p.set);
            EXPECT_EQ(trackbar_position(d, 1012), p.shown) << p.set;
        }
        EXPECT_EQ(trackbar_selection(d, 1012), std::make_pair(21, 31));
        // Takes the focus away from the slider, so that nothing painted to show focus is taken for
        // the band.
        set_control_focus(d, 1);

        // The band covers the part of the channel from 21 to 31: about 10/28 of its width,
        // right of the thumb at 13. The bar without the style shows none.
        QWidget* slider = dialog_control(d, 1012);
        const auto [first, last] = highlight_run(slider);
        ASSERT_GE(first, 0);
        // The expected share is (31 - 21) / (41 - 13), about 0.36, and the band begins at 8/28 or
        // about 0.29 of the channel. The limits are loose because the slider is measured with its
        // margins, which are wider than the channel alone.
        const double share = double(last - first) / slider->width();
        EXPECT_GT(share, 0.25);
        EXPECT_LT(share, 0.45);
        EXPECT_GT(first, slider->width() / 5);
        set_trackbar_position(d, 1011, 3);
        // Position 3 puts the thumb at the right end, so a bar that painted the channel up to its
        // thumb in the highlight colour would be caught.
        EXPECT_EQ(highlight_run(dialog_control(d, 1011)).first, -1);

        // A band asked for outside the range stays inside it.
        set_trackbar_selection(d, 1012, 0, 99);
        EXPECT_EQ(trackbar_selection(d, 1012), std::make_pair(13, 41));
    });
    EXPECT_EQ(r.result, 99);
}

TEST(platform_dialog, MnemonicsOfTextsGroupBoxesAndButtons) {
    TempHome home;
    const DialogTemplate t{.caption = "Path", .width = 262, .height = 103};
    const DialogControl controls[] = {
        {text, -1, "Choose a &path:", 5, 6, 205, 12},
        {edit, 1002, "", 5, 21, 205, 15, style_border},
        {group_box, -1, "Online-&help", 5, 45, 115, 48},
        {radio_button, 1003, "&german too", 15, 60, 100, 10, style_group},
        {radio_button, 1004, "&english only", 15, 75, 100, 10},
        {push_button, 1, "Start &Installation", 135, 51, 75, 20, style_default},
        {text, -1, "Tom && Jerry &x", 135, 80, 75, 10},
    };
    Outcome r = run(t, controls, [](Dialog& d) {
        // Starts from the button, so that the focus changes checked below can come only from the
        // mnemonics.
        set_control_focus(d, 1);
        // P belongs to a text, which takes no focus itself and passes it to the control listed
        // after it, the edit.
        press_key(Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), dialog_control(d, 1002));
        // H belongs to the group box, and the focus goes to the first radio button after it.
        press_key(Qt::Key_H, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), dialog_control(d, 1003));
        press_key(Qt::Key_I, Qt::AltModifier);
        wait_ms(300);  // a button's mnemonic clicks it after its pressed look
        // A text with no control after it shows its '&' as the classic static does.
        const auto labels = dialog_window(d)->findChildren<QLabel*>();
        bool found = false;
        // The doubled '&' stands for one visible character and the single one is dropped, so "Tom
        // && Jerry &x" reads "Tom & Jerry x".
        for (const QLabel* label : labels)
            found |= label->text() == QStringLiteral("Tom & Jerry x");
        EXPECT_TRUE(found);
    });
    // Only the button's mnemonic yields a command; moving the focus onto the edit or the radio
    // button sends none.
    EXPECT_EQ(commands(r), std::vector<int>{1});
}

TEST(platform_dialog, ControlValues) {
    TempHome home;
    const DialogTemplate t{.caption = "Values", .width = 200, .height = 120};
    const DialogControl controls[] = {
        {edit, 1000, "", 4, 4, 160, 14, style_border | style_single_byte},
        {radio_button, 1001, "English", 10, 20, 80, 10, style_group},
        {radio_button, 1000 + 2, "Deutsch", 100, 20, 80, 10},
        {radio_button, 1003, "both", 10, 35, 80, 10, style_group},
        {radio_button, 1004, "one", 100, 35, 80, 10},
        {progress_bar, 1005, "", 8, 50, 180, 12},
        {edit, 1006, "", 4, 66, 160, 14, style_read_only | style_right},
        {text, -1, "Platz", 4, 84, 40, 8},
        {push_button, 1, "OK", 5, 100, 50, 14, style_default},
    };
    Outcome r = run(t, controls, [](Dialog& d) {
        // Typed text stops at the limit; characters outside Windows-1252 are refused.
        set_edit_limit(d, 1000, 30);
        // type_text sends to whatever has the focus, so the edit needs it before the first
        // character.
        set_control_focus(d, 1000);
        type_text(QString(35, u'x'));
        EXPECT_EQ(control_text(d, 1000), std::string(30, 'x'));
        set_edit_limit(d, 1000, 0);  // no limit, as the classic call means it
        type_text(QStringLiteral("yy"));
        EXPECT_EQ(control_text(d, 1000), std::string(30, 'x') + "yy");
        set_control_text(d, 1000, "");
        // The euro sign is part of Windows-1252 though not of Latin-1, so it stays. The omega is
        // dropped on its own, and the b after it still arrives.
        type_text(QStringLiteral(u"ä€Ωb"));
        EXPECT_EQ(control_text(d, 1000), "ä€b");

        // Radio groups are separate; a checked radio button can be unchecked by the program.
        set_checked(d, 1002, true);
        set_checked(d, 1003, true);
        // style_group begins a new group at 1001 and again at 1003. Checking 1001 therefore clears
        // 1002 but leaves 1003 alone.
        set_checked(d, 1001, true);
        EXPECT_FALSE(is_checked(d, 1002));
        EXPECT_TRUE(is_checked(d, 1003));
        // Qt keeps one button of an exclusive group checked and ignores a plain request to uncheck
        // it, so this holds only as long as set_checked deals with that case.
        set_checked(d, 1003, false);
        EXPECT_FALSE(is_checked(d, 1003));

        // A position beyond the range shows a full bar.
        set_progress_range(d, 1005, 0, 231);
        set_progress_position(d, 1005, 137);
        EXPECT_EQ(progress_position(d, 1005), 137);
        // The bar has to move on to 231; ignoring the value and staying at 137 would fail.
        set_progress_position(d, 1005, 250);
        EXPECT_EQ(progress_position(d, 1005), 231);

        set_control_text(d, 1006, "1000");
        EXPECT_EQ(control_text(d, 1006), "1000");
        // The cast relies on edit controls being built as QLineEdit. Read-only stops the user,
        // while the program could still set the text above.
        EXPECT_TRUE(static_cast<QLineEdit*>(dialog_control(d, 1006))->isReadOnly());
        // The 7 is the zero-based place in `controls`, which leads to "Platz". Texts share the id
        // -1 and cannot be told apart by it, and a row inserted above would shift the number.
        set_control_text_at(d, 7, "Rank");
        bool renamed = false;
        for (const QLabel* label : dialog_window(d)->findChildren<QLabel*>())
            renamed |= label->text() == QStringLiteral("Rank");
        EXPECT_TRUE(renamed);
        set_dialog_caption(d, "Whirlytiles '97");
        EXPECT_EQ(dialog_window(d)->windowTitle(), QStringLiteral("Whirlytiles '97"));
        // No control has this id; asking for its text gives an empty string.
        EXPECT_EQ(control_text(d, 4711), "");
    });
    EXPECT_EQ(r.result, 99);
}

TEST(platform_dialog, InitialFocusAndOwnerActivation) {
    TempHome home;
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    owner.activateWindow();
    const DialogTemplate t{.caption = "Name", .width = 170, .height = 70};
    const DialogControl controls[] = {
        {push_button, 1, "OK", 5, 50, 50, 14, style_default},
        {edit, 1000, "", 4, 28, 160, 14, style_border},
    };
    // Both pointers serve only as flags. The comparison with the control is made while the dialog
    // exists, and afterwards they are tested for null but never followed.
    QWidget* focused_default = nullptr;
    QWidget* focused_chosen = nullptr;
    run_dialog(&owner, t, controls, [&](Dialog& d, DialogMessage m, int) {
        if (m == DialogMessage::shown) {
            focused_default = QApplication::focusWidget() == dialog_control(d, 1) ? dialog_control(d, 1) : nullptr;
            end_dialog(d, 1);
        }
        return true;
    });
    run_dialog(&owner, t, controls, [&](Dialog& d, DialogMessage m, int) {
        // Here init chooses the edit and answers false, which leaves that choice in place. In the
        // run above init answers true and the focus goes to the default button. The edit is second
        // in the list, so landing on the first control would show.
        if (m == DialogMessage::init)
            set_control_focus(d, 1000);
        if (m == DialogMessage::shown) {
            focused_chosen = QApplication::focusWidget() == dialog_control(d, 1000) ? dialog_control(d, 1000) : nullptr;
            end_dialog(d, 1);
        }
        return m != DialogMessage::init;
    });
    EXPECT_NE(focused_default, nullptr);
    EXPECT_NE(focused_chosen, nullptr);
    // Gives the window system time to hand activation back to the owner, which may happen only
    // after run_dialog has returned.
    wait_ms(20);
    EXPECT_EQ(QApplication::activeWindow(), &owner);
}

}  // namespace

namespace {

// Every template text gets its full lines: descenders included, no line hidden below its
// rectangle. Only the width may grow, and only where the text needs it.
TEST(platform_dialog, StaticTextsShowTheirWholeLines) {
    TempHome home;
    struct {
        const char* name;
        const char* font;
        int points, dialog_width;
        DialogControl row;
    } const cases[] = {
        {"sunken centred line", "MS Sans Serif", 8, 192,
         {text, -1, "Das Programm ist bereits auf Ihrer Festplatte installiert !", 5, 5, 180, 10, style_centre | style_sunken}},
        {"sunken three lines", "MS Sans Serif", 8, 307,
         {text, -1,
          "W\xC3\xA4hlen Sie die Sprache f\xC3\xBCr Meldungen und Men\xC3\xBCs w\xC3\xA4hrend des Setups und auch sp\xC3\xA4ter "
          "f\xC3\xBCr das eigentliche Programm Kreisla '97. Im Programm wird jedoch jederzeit ein Wechsel zwischen Deutsch "
          "und Englisch m\xC3\xB6glich sein.",
          10, 60, 290, 27, style_sunken}},
        {"one line wider than its rectangle", "MS Sans Serif", 8, 277, {text, -1, "Fortschritt der Installation:", 8, 4, 81, 8}},
        {"small font with descenders", "Small Fonts", 7, 180, {text, -1, "&Geschwindigkeit:", 5, 50, 60, 8}},
    };
    // Each text gets a dialog of its own, so the single label found below must be the one from the
    // row.
    for (const auto& c : cases) {
        const DialogTemplate t{.caption = "T", .width = c.dialog_width, .height = 90, .font = c.font, .points = c.points};
        const DialogControl controls[] = {c.row};
        run(t, controls, [&](Dialog& d) {
            const auto labels = dialog_window(d)->findChildren<QLabel*>();
            // A failure leaves only this script; run still ends the dialog, so the loop goes on to
            // the next case.
            ASSERT_EQ(labels.size(), 1);
            const QLabel* label = labels.front();
            // Works out where the template alone would put the label, using the label's own font.
            // The 81 x 8 units of the third case are about 142 x 13 pixels at base units of 7 x
            // 13.
            const QRect template_px = dialog_rect_to_pixels(dialog_base_units(label->font()), c.row.x, c.row.y, c.row.width, c.row.height);
            // The height that the wrapped text needs at the label's present width must fit into
            // the height it has; otherwise lines or descenders would be cut off.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << c.name;
            EXPECT_EQ(label->y(), template_px.y()) << c.name;
            EXPECT_EQ(label->height(), template_px.height()) << c.name;
            EXPECT_GE(label->width(), template_px.width()) << c.name;
            EXPECT_LE(label->geometry().right(), dialog_window(d)->width()) << c.name;
            // A centred text that grew must have grown to both sides alike. One pixel of tolerance
            // allows for halving an odd width.
            if (c.row.style & style_centre) {
                EXPECT_NEAR(label->geometry().center().x(), template_px.center().x(), 1) << c.name;
            }
        });
    }
}

}  // namespace

namespace {

TEST(platform_dialog, TrackbarShowsItsValueWhileTheUserMovesIt) {
    TempHome home;
    Outcome r = run(options, options_controls, [](Dialog& d) {
        set_trackbar_range(d, 1012, 13, 41);
        set_trackbar_position(d, 1012, 20);
        EXPECT_FALSE(QToolTip::isVisible()) << "a position set by the program shows nothing";
        set_control_focus(d, 1012);
        // One arrow key moves the thumb by one step, from 20 to 21. It counts as the user's move,
        // so unlike the call above it brings up the value.
        press_key(Qt::Key_Right);
        EXPECT_EQ(trackbar_position(d, 1012), 21);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QStringLiteral("21"));
        EXPECT_EQ(dialog_control(d, 1012)->toolTip(), QStringLiteral("21")) << "and on hovering";
        // The tooltip belongs to the whole application and not to this dialog, so it is hidden
        // here lest a later test find it still visible.
        QToolTip::hideText();
    });
    EXPECT_EQ(r.result, 99);
}

}  // namespace
