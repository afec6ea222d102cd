#pragma once
// Drives a sequence of modal windows (dialogs and message boxes) as a user would: when a modal
// window with the caption the next step expects becomes the active one, the step runs on it.
// Windows with other captions are only listed; a step that never comes ends the test.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/modal.h"

struct ModalStep {
    std::string caption;
    std::function<void(QWidget& window)> action;
};

// Lists the caption of every top-level window as it is shown, however briefly.
class ShownWindows : public QObject {
  public:
    std::vector<std::string> captions;
    std::function<void(QWidget& window)> on_show;  // runs as the window is shown
    ShownWindows() { QApplication::instance()->installEventFilter(this); }
    ~ShownWindows() override { QApplication::instance()->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
                captions.push_back(w->windowTitle().toStdString());
                if (on_show)
                    on_show(*w);
            }
        return false;
    }
};

// Runs the steps in order, each waiting (tests/support/modal.h) for the next modal window with
// its caption to become the active one; a step that does not come ends the test with the
// captions seen meanwhile.
struct ModalDriver {
    ShownWindows shown;  // every window shown meanwhile
    std::vector<ModalStep> steps;
    std::size_t next = 0;
    std::vector<std::string> captions;  // of every modal window seen, in order
    QPointer<QWidget> last;
    QPointer<QTimer> wait;

    explicit ModalDriver(std::vector<ModalStep> script) : steps(std::move(script)) { await_next_step(); }
    ~ModalDriver() { delete wait.data(); }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    void await_next_step() {
        if (next == steps.size())
            return;
        wait = await_window([this] { return awaited(); }, [this] { return next_step_window(); }, [this](QWidget* window) {
            auto& action = steps[next++].action;
            // The next step waits already: this one may open a nested box and run its loop.
            await_next_step();
            action(*window);
        });
    }

    // The window for the next step, noting every other modal window on the way.
    QWidget* next_step_window() {
        QWidget* active = shown_modal_window();
        if (!active || active == last)
            return nullptr;
        last = active;
        const std::string caption = active->windowTitle().toStdString();
        captions.push_back(caption);
        return caption == steps[next].caption ? active : nullptr;
    }

    std::string awaited() const {
        const std::size_t step = next < steps.size() ? next : steps.size() - 1;
        std::string text = "the window \"" + steps[step].caption + "\" (step " + std::to_string(step + 1) + "); seen:";
        for (const auto& c : captions)
            text += " \"" + c + "\"";
        return text;
    }

    bool finished() const { return next == steps.size(); }
};

// A control of the window by its text (mnemonic '&' included).
template <typename Widget>
Widget* find_by_text(QWidget& window, const char* text) {
    for (Widget* w : window.findChildren<Widget*>())
        if (w->text() == QString::fromUtf8(text))
            return w;
    return nullptr;
}

inline void click(QWidget& window, const char* text) {
    if (auto* button = find_by_text<QAbstractButton>(window, text))
        button->click();
    else
        ADD_FAILURE() << "no button \"" << text << "\" in \"" << window.windowTitle().toStdString() << "\"";
}

inline void press_key(QWidget& window, int key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

inline QLineEdit* edit_field(QWidget& window) { return window.findChild<QLineEdit*>(); }

inline std::string box_text(QWidget& window) {
    auto* box = qobject_cast<QMessageBox*>(&window);
    return box ? box->text().toStdString() : std::string("<not a message box>");
}

// Answers a message box with one of its buttons.
inline void answer(QWidget& window, QMessageBox::StandardButton button) {
    auto* box = qobject_cast<QMessageBox*>(&window);
    if (!box || !box->button(button)) {
        ADD_FAILURE() << "not a message box with that button: \"" << window.windowTitle().toStdString() << "\"";
        return;
    }
    box->button(button)->click();
}
