/*
 * Shows modal message boxes through Qt and reports the answer as a MessageBoxResult. The overload
 * that takes a kind beeps, picks buttons and an icon, and passes them to the other overload, which
 * builds the box, runs it and turns the clicked button into a result. Both return only once the
 * box is closed, and events of the rest of the program are handled meanwhile.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace {

QString qs(std::string_view text) {
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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

}  // namespace

MessageBoxResult show_message_box(QWidget* owner, std::string_view text, std::string_view caption,
                                  MessageButtons buttons, MessageIcon icon) {
    // The owner may be any widget inside a window; the box belongs to the top-level window around
    // it, or to none when owner is null.
    QPointer<QWidget> owner_window = owner ? owner->window() : nullptr;
    const bool yes_no = buttons == MessageButtons::yes_no;
    QMessageBox box(to_icon(icon), qs(caption), qs(text),
                    yes_no ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner_window);
    // Texts carry paths and names: never let them be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yes_no ? QMessageBox::Yes : QMessageBox::Ok);
    // Escape or closing the box counts as No, or as OK when that is the only button.
    box.setEscapeButton(yes_no ? QMessageBox::No : QMessageBox::Ok);
    // Without a window manager nothing activates the box, and its keys would be lost.
    QTimer::singleShot(0, &box, [&box] { box.activateWindow(); });
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    // Starting from the negative answer means that yes is returned only for a click on the Yes
    // button itself.
    MessageBoxResult result = yes_no ? MessageBoxResult::no : MessageBoxResult::ok;
    if (yes_no && clicked == box.button(QMessageBox::Yes))
        result = MessageBoxResult::yes;
    if (owner_window)
        owner_window->activateWindow();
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
    // Reached only by a value outside the enumerators: no box is shown.
    return MessageBoxResult::ok;
}

void message_beep(MessageSound sound) {
    if (sound != MessageSound::none)
        QApplication::beep();
}
