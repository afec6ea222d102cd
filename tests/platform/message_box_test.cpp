// Message boxes: icon, buttons and answer for every kind, with and without owner.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/message_box.h"

#include "tests/support/modal.h"
#include "tests/support/temp_home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// One row of the table: what to ask for (kind), what the box must then show (icon, buttons), how
// the test answers it (press) and what the call must return. The name labels failures and becomes
// the end of the test's name.
struct BoxCase {
    const char* name;
    MessageBoxKind kind;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton press;  // NoButton: press Escape instead
    MessageBoxResult result;
};

class MessageBoxKinds : public testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxKinds, IconButtonsAndAnswer) {
    TempHome home;
    const BoxCase c = GetParam();
    QWidget owner;
    owner.show();
    owner.activateWindow();
    // Filled in by the handler while the box is open and checked only after show_message_box has
    // returned, so no check below needs the box to exist still.
    QMessageBox::Icon icon{};
    QMessageBox::StandardButtons buttons;
    QString text, title;
    bool owned = false;
    // Must come before show_message_box: that call returns only with an answer, so whatever gives
    // the answer has to be in place already.
    on_modal<QMessageBox>("the box", [&](QMessageBox* box) {
        icon = box->icon();
        buttons = box->standardButtons();
        text = box->text();
        title = box->windowTitle();
        owned = box->parentWidget() == &owner;
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        if (c.press != QMessageBox::NoButton) {
            box->button(c.press)->click();
        } else {
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack. With Yes and No shown, Qt takes No as the escape button, which is why the
            // "escape" row expects MessageBoxResult::no.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        }
    });
    // The text carries markup on purpose: with the plain text format the tags have to come back as
    // typed. The umlaut and the backslash check the conversion to QString.
    const MessageBoxResult result = show_message_box(&owner, "Pfad <b>C:\\Spiele</b> ändern?", "Kreisla '97", c.kind);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(icon, c.icon) << c.name;
    EXPECT_EQ(buttons, c.buttons) << c.name;
    EXPECT_EQ(text, QStringLiteral(u"Pfad <b>C:\\Spiele</b> ändern?"));
    EXPECT_EQ(title, QStringLiteral("Kreisla '97"));
    EXPECT_TRUE(owned);
    // Activation changes arrive as events, so the pending ones are handled before asking which
    // window is active.
    QEventLoop().processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &owner) << "the owner is active again";
}

// The question kind has three rows, one for each way to answer it: Yes, No and Escape. GoogleTest
// needs the names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    platform_message_box, MessageBoxKinds,
    testing::Values(
        BoxCase{"info", MessageBoxKind::info, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, MessageBoxResult::ok},
        BoxCase{"warning", MessageBoxKind::warning, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, MessageBoxResult::ok},
        BoxCase{"yes", MessageBoxKind::question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, MessageBoxResult::yes},
        BoxCase{"no", MessageBoxKind::question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, MessageBoxResult::no},
        BoxCase{"escape", MessageBoxKind::question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, MessageBoxResult::no}),
    [](const testing::TestParamInfo<BoxCase>& test_info) { return std::string(test_info.param.name); });

TEST(platform_message_box, AnyIconAndButtonsWithoutOwner) {
    TempHome home;
    QMessageBox::Icon icon{};
    QMessageBox::StandardButton default_button{};
    on_modal<QMessageBox>("the box", [&](QMessageBox* box) {
        icon = box->icon();
        default_button = box->standardButton(box->defaultButton());
        box->button(QMessageBox::Yes)->click();
    });
    // This overload takes buttons and icon separately, which allows pairs no kind in the table
    // has, such as Yes and No beside the information icon.
    EXPECT_EQ(show_message_box(nullptr, "Remove?", "ATTENTION", MessageButtons::yes_no, MessageIcon::information),
              MessageBoxResult::yes);
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(default_button, QMessageBox::Yes);

    // The second box needs a handler of its own. The variable icon still holds Information from
    // the first box, so finding NoIcon below proves that this handler ran.
    on_modal<QMessageBox>("the box", [&](QMessageBox* box) {
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(show_message_box(nullptr, "Please remove", "Uninstall", MessageButtons::ok, MessageIcon::none),
              MessageBoxResult::ok);
    EXPECT_EQ(icon, QMessageBox::NoIcon);
}

// A box asked for over a window whose dialog is open goes over that dialog and belongs to it:
// owned by the blocked window it got no keys. Another window's dialog takes nothing.
TEST(platform_message_box, OverAnOpenDialogTheDialogOwnsTheBox) {
    TempHome home;
    QWidget owner, other;
    owner.show();
    other.show();
    for (const bool own_dialog : {true, false}) {
        SCOPED_TRACE(own_dialog ? "the owner's dialog" : "another window's dialog");
        // Declared after both windows and so destroyed before its parent, at the end of each
        // round; a parent destroyed first would try to delete this stack object.
        QDialog dialog(own_dialog ? &owner : &other);
        dialog.setWindowModality(Qt::WindowModal);
        // open() returns at once, unlike exec(), so the dialog is still showing when the box is
        // asked for.
        dialog.open();
        QWidget* parent = nullptr;
        on_modal<QMessageBox>("the box", [&](QMessageBox* box) {
            parent = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        show_message_box(&owner, "File error", "Error", MessageButtons::ok, MessageIcon::warning);
        EXPECT_EQ(parent, own_dialog ? static_cast<QWidget*>(&dialog) : &owner);
        dialog.close();
    }
}

}  // namespace
