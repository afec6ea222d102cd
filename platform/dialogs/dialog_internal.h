#pragma once
// What the parts of the dialog builder share: the running dialog, its controls and its window.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog.h"
#include "platform/files/text_utf8.h"

#include <QButtonGroup>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class DialogWindow;
struct DialogBaseUnits;

struct ControlEntry {
    ControlKind kind = ControlKind::text;
    int id = -1;
    QString text;  // as given, mnemonics included
    QPointer<QWidget> widget;
    QPointer<QWidget> buddy;  // the control a text's or group box's mnemonic focuses
    QRect rect;               // where the template puts it, in pixels
};

struct Dialog {
    DialogWindow* window = nullptr;
    DialogProcedure procedure;
    std::vector<ControlEntry> controls;
    std::vector<std::unique_ptr<QButtonGroup>> groups;
    QPointer<QWidget> initial_focus;
    QPointer<QWidget> owner;  // the owner's window
    QRect template_frame;     // the template's position and client size in pixels
    bool centred = false;
    bool ended = false;
    int result = 0;
};

// The dialog's window: turns keys, the close box and clicks into the procedure's messages.
class DialogWindow : public QDialog {
  public:
    DialogWindow(Dialog& dialog, QWidget* owner, Qt::WindowFlags flags) : QDialog(owner, flags), dialog_(dialog) {}

    void send(DialogMessage message, int id) {
        if (!dialog_.ended && dialog_.procedure)
            dialog_.procedure(dialog_, message, id);
    }

    void reject() override { send(DialogMessage::command, id_cancel); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void announce_shown();

    Dialog& dialog_;
    bool shown_timer_started_ = false;
    bool shown_ = false;
};

// The control with this id that still has its widget, else null (dialog.cpp).
ControlEntry* control_by_id(Dialog& dialog, int id);

// Sizes the window for its caption and the screen; with place, also puts it over its owner.
void fit_dialog_window(Dialog& dialog, bool place);

// The control builder (dialog_controls.cpp).
bool takes_focus(ControlKind kind);
QWidget* create_control(Dialog& dialog, ControlEntry& entry, const DialogControl& row, const DialogBaseUnits& units);
// Sets a control's text; a static text may grow sideways within the client width to show it.
void apply_text(ControlEntry& entry, const QString& text, int client_width);
