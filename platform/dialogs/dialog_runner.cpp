// Runs a dialog template modally, with the classic dialog manager's keys and close box.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog_activation.h"
#include "platform/dialogs/dialog_frame_hints.h"
#include "platform/dialogs/dialog_internal.h"
#include "platform/dialogs/dialog_units.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/window_placement.h"
#include "platform/windows/window_focus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        send(DialogMessage::command, id_cancel);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The focused push button, else the template's default button, else plain OK.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QPushButton* target = focused && focused->window() == this ? focused : nullptr;
        for (const ControlEntry& c : dialog_.controls)
            if (auto* button = qobject_cast<QPushButton*>(c.widget.data()); !target && button && button->isDefault())
                target = button;
        if (!target)
            send(DialogMessage::command, id_ok);
        else if (target->isEnabled())
            target->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (dialog_.ended || !dialog_.procedure)
        return;
    if (!dialog_.procedure(dialog_, DialogMessage::close, 0))
        send(DialogMessage::command, id_cancel);
}

void DialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ask_for_dialog_functions(this);
    // Without a window manager nothing activates a new window, and its keys would be lost.
    give_keyboard_to(this);
    if (dialog_.initial_focus)
        dialog_.initial_focus->setFocus(Qt::OtherFocusReason);
    // The procedure hears "shown" once the dialog is active and takes keys; a window
    // manager that keeps it inactive only delays the message.
    if (!shown_timer_started_) {
        shown_timer_started_ = true;
        QTimer::singleShot(250, this, [this] { announce_shown(); });
    }
}

bool DialogWindow::event(QEvent* event) {
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && shown_timer_started_)
        QTimer::singleShot(0, this, [this] { announce_shown(); });
    return result;
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    // A group box's mnemonic focuses the next control, as a text's does.
    if (event->type() == QEvent::Shortcut)
        for (const ControlEntry& c : dialog_.controls)
            if (c.widget == watched && c.kind == ControlKind::group_box) {
                if (c.buddy)
                    c.buddy->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void DialogWindow::announce_shown() {
    if (shown_)
        return;
    shown_ = true;
    send(DialogMessage::shown, 0);
}

void fit_dialog_window(Dialog& dialog, bool place) {
    DialogWindow* window = dialog.window;
    const QRect area = available_area(dialog.owner);
    const QMargins frame = expected_frame(dialog.owner);
    // Wider than the template where a title bar's caption needs it; the controls stay where they are.
    QSize client = dialog.template_frame.size();
    if (title_bar_drawn(dialog.owner))
        client.setWidth(std::max(client.width(), caption_frame_width(window->windowTitle()) - frame.left() - frame.right()));
    client = bounded_client_size(client, area, frame);
    window->setFixedSize(client);
    if (!place)
        return;
    if (dialog.centred)
        window->move(frame_position_centred(dialog.owner, client, area, frame));
    else
        window->move(frame_position_on_area(client_origin(dialog.owner) + dialog.template_frame.topLeft(), client, area, frame));
}

int run_dialog(QWidget* owner, const DialogTemplate& t, std::span<const DialogControl> controls, DialogProcedure procedure) {
    keep_keyboard_with_modal_windows();
    if (owner)
        let_owner_activation_settle(owner->window());
    Dialog dialog;
    dialog.procedure = std::move(procedure);

    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (t.style & dialog_close_box)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QPointer<QWidget> owner_window = owner ? owner->window() : nullptr;
    auto* window = new DialogWindow(dialog, owner_window, flags);
    dialog.window = window;
    std::unique_ptr<DialogWindow> keep(window);
    // Over an owner, the dialog blocks only that window: a help window of its own stays usable.
    // Without one (the setup program) it blocks the whole program.
    window->setWindowModality(owner_window ? Qt::WindowModal : Qt::ApplicationModal);
    window->setWindowTitle(qs(t.caption));
    if (!t.role.empty())
        window->setWindowRole(qs(t.role));
    const QFont font = classic_font(t.font, t.points);
    window->setFont(font);
    const DialogBaseUnits units = dialog_base_units(font);
    const QRect frame = dialog_rect_to_pixels(units, t.x, t.y, t.width, t.height);
    window->setFixedSize(frame.size());
    dialog.owner = owner_window;
    dialog.template_frame = frame;
    dialog.centred = t.style & dialog_centred;

    dialog.controls.resize(controls.size());
    QButtonGroup* group = nullptr;
    QWidget* previous_focus = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const DialogControl& row = controls[i];
        ControlEntry& entry = dialog.controls[i];
        entry.kind = row.kind;
        entry.id = row.id;
        QWidget* widget = create_control(dialog, entry, row, units);

        if (row.kind == ControlKind::radio_button) {
            if (!group || (row.style & style_group)) {
                dialog.groups.push_back(std::make_unique<QButtonGroup>());
                group = dialog.groups.back().get();
                group->setExclusive(true);
            }
            group->addButton(static_cast<QAbstractButton*>(widget));
        } else {
            group = nullptr;
        }

        if (takes_focus(row.kind)) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previous_focus)
                QWidget::setTabOrder(previous_focus, widget);
            previous_focus = widget;
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
            // Frames and group boxes may be listed after the controls they surround.
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            if (row.kind == ControlKind::frame || row.kind == ControlKind::group_box)
                widget->lower();
        }
        if (row.style & style_disabled)
            widget->setEnabled(false);
    }
    // Texts and group boxes hand their mnemonic to the next control that takes focus.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        ControlEntry& entry = dialog.controls[i];
        if (entry.kind == ControlKind::text || entry.kind == ControlKind::group_box) {
            for (std::size_t j = i + 1; j < controls.size() && !entry.buddy; ++j)
                if (takes_focus(dialog.controls[j].kind))
                    entry.buddy = dialog.controls[j].widget;
            if (entry.kind == ControlKind::text && entry.buddy)
                static_cast<QLabel*>(entry.widget.data())->setBuddy(entry.buddy);
        }
        if (entry.kind != ControlKind::icon && entry.kind != ControlKind::bitmap)
            apply_text(entry, qs(controls[i].text), dialog.template_frame.width());
    }

    const bool default_focus = dialog.procedure ? dialog.procedure(dialog, DialogMessage::init, 0) : true;
    if (default_focus && !dialog.initial_focus)
        for (const ControlEntry& c : dialog.controls)
            if (takes_focus(c.kind) && c.widget && c.widget->isEnabled()) {
                dialog.initial_focus = c.widget;
                break;
            }
    if (!dialog.ended) {
        // Sized and placed once the procedure has set its caption.
        fit_dialog_window(dialog, true);
        window->exec();
    }
    const int result = dialog.ended ? dialog.result : 0;
    dialog.ended = true;  // no message reaches the procedure while the window goes
    keep.reset();
    if (owner_window)
        give_keyboard_to(owner_window);
    return result;
}

void set_dialog_caption(Dialog& dialog, std::string_view caption) {
    dialog.window->setWindowTitle(qs(caption));
    if (dialog.window->isVisible())
        fit_dialog_window(dialog, false);
}

void end_dialog(Dialog& dialog, int result) {
    if (dialog.ended)
        return;
    dialog.ended = true;
    dialog.result = result;
    dialog.window->done(result);
}
