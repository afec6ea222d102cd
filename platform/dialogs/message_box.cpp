// Message boxes sized for their text and caption, over their owner, and the message beeps.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/message_box.h"

#include "platform/dialogs/dialog_activation.h"
#include "platform/dialogs/dialog_frame_hints.h"
#include "platform/windows/window_placement.h"
#include "platform/windows/window_focus.h"
#include "platform/files/text_utf8.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {

// Set from whichever thread finds the display gone.
std::atomic<bool> boxes_ended = false;

// The boxes open now, innermost last.
std::vector<QPointer<QMessageBox>> open_boxes;

QMessageBox::Icon to_icon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::information:
        return QMessageBox::Information;
    case MessageIcon::warning:
        return QMessageBox::Warning;
    case MessageIcon::question:
        return QMessageBox::Question;
    case MessageIcon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box that keeps its text on as few lines as the screen allows and shows its caption whole, as
// the classic box does (Qt's own wraps at half the screen and leaves long captions cut).
class MessageBoxWindow : public QMessageBox {
  public:
    MessageBoxWindow(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* owner)
        : QMessageBox(icon, title, text, buttons, owner), owner_(owner) {}

  protected:
    bool event(QEvent* event) override {
        const bool result = QMessageBox::event(event);
        if (event->type() == QEvent::Show)
            ask_for_dialog_functions(this);
        // Qt sizes the box again on these; our size follows its own.
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange)
            fit(event->type() == QEvent::Show);
        return result;
    }

  private:
    void fit(bool place) {
        QLabel* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !layout())
            return;
        const QRect area = available_area(owner_);
        const QMargins frame = expected_frame(owner_);
        const int widest = bounded_client_size(area.size(), area, frame).width();
        label->setWordWrap(false);
        layout()->activate();
        int width = layout()->totalMinimumSize().width();
        if (width > widest) {
            label->setWordWrap(true);
            width = widest;
        }
        if (title_bar_drawn(owner_))
            width = std::min(widest, std::max(width, caption_frame_width(windowTitle()) - frame.left() - frame.right()));
        layout()->activate();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                         : layout()->totalMinimumSize().height();
        const QSize client = bounded_client_size(QSize(width, height), area, frame);
        setFixedSize(client);
        // The label's changes asked for another layout pass, which would undo this one.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        if (place)
            move(frame_position_centred(owner_, client, area, frame));
    }

    QPointer<QWidget> owner_;
};

// A window with one of its dialogs open takes no input: a box asked for over it goes over the
// dialog, which then owns it (a box owned by the blocked window would get no keys).
QWidget* over_open_dialog(QWidget* owner_window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!owner_window || !modal || modal == owner_window)
        return owner_window;
    for (QWidget* w = modal->parentWidget(); w; w = w->parentWidget())
        if (w->window() == owner_window)
            return modal;
    return owner_window;
}

}  // namespace

MessageBoxResult show_message_box(QWidget* owner, std::string_view text, std::string_view caption,
                                  MessageButtons buttons, MessageIcon icon) {
    const bool yes_no = buttons == MessageButtons::yes_no;
    if (boxes_ended) {
        std::fprintf(stderr, "%.*s %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        return yes_no ? MessageBoxResult::no : MessageBoxResult::ok;
    }
    keep_keyboard_with_modal_windows();
    QPointer<QWidget> owner_window = over_open_dialog(owner ? owner->window() : nullptr);
    // A box that follows a dialog just closed (an import's warning after the file dialog) would
    // otherwise meet the owner's late activation under Wayland, as a dialog would.
    if (owner_window)
        let_owner_activation_settle(owner_window->window());
    MessageBoxWindow box(to_icon(icon), qs(caption), qs(text),
                         yes_no ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner_window);
    // Over an owner the box blocks only that window (a help window stays usable), without one
    // the whole program; either way it is a transient child of its owner.
    box.setWindowModality(owner_window ? Qt::WindowModal : Qt::ApplicationModal);
    box.setWindowRole(QStringLiteral("message-box"));
    // Texts carry paths and names: never let them be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yes_no ? QMessageBox::Yes : QMessageBox::Ok);
    box.setEscapeButton(yes_no ? QMessageBox::No : QMessageBox::Ok);
    // Without a window manager nothing activates the box, and its keys would be lost.
    QTimer::singleShot(0, &box, [&box] { give_keyboard_to(&box); });
    open_boxes.emplace_back(&box);
    box.exec();
    open_boxes.pop_back();
    const QAbstractButton* clicked = box.clickedButton();
    MessageBoxResult result = yes_no ? MessageBoxResult::no : MessageBoxResult::ok;
    if (yes_no && clicked == box.button(QMessageBox::Yes))
        result = MessageBoxResult::yes;
    if (owner_window)
        give_keyboard_to(owner_window);
    return result;
}

MessageBoxResult show_message_box(QWidget* owner, std::string_view text, std::string_view caption,
                                  MessageBoxKind kind) {
    switch (kind) {
    case MessageBoxKind::info:
        message_beep(MessageSound::information);
        return show_message_box(owner, text, caption, MessageButtons::ok, MessageIcon::information);
    case MessageBoxKind::warning:
        message_beep(MessageSound::warning);
        return show_message_box(owner, text, caption, MessageButtons::ok, MessageIcon::warning);
    case MessageBoxKind::question:
        message_beep(MessageSound::question);
        return show_message_box(owner, text, caption, MessageButtons::yes_no, MessageIcon::question);
    }
    return MessageBoxResult::ok;
}

void end_message_boxes() { boxes_ended = true; }

void close_message_boxes() {
    end_message_boxes();
    // Nothing clicked: each answers as its Escape key would once its loop gets back control.
    for (const QPointer<QMessageBox>& box : open_boxes)
        if (box)
            box->reject();
}

void message_beep(MessageSound sound) {
    if (sound != MessageSound::none && !boxes_ended)
        QApplication::beep();
}
