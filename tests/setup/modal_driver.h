#pragma once
// Drives a sequence of modal windows (dialogs and message boxes) from a timer, as a user would:
// when a modal window with the caption the next step expects becomes the active one, the step
// runs on it. Windows with other captions are only listed; a run that hangs ends the test.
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

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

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

struct ModalDriver {
    ShownWindows shown;  // every window shown meanwhile
    std::vector<ModalStep> steps;
    std::size_t next = 0;
    std::vector<std::string> captions;  // of every modal window seen, in order
    QPointer<QWidget> last;
    QTimer timer;
    QTimer watchdog;

    explicit ModalDriver(std::vector<ModalStep> script, int timeout_ms = 30000) : steps(std::move(script)) {
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start(20);
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            std::fprintf(stderr, "modal driver: still waiting for \"%s\"; seen:", next < steps.size() ? steps[next].caption.c_str() : "");
            for (const auto& c : captions)
                std::fprintf(stderr, " \"%s\"", c.c_str());
            std::fprintf(stderr, "\n");
            std::_Exit(3);
        });
        watchdog.start(timeout_ms);
    }

    void poll() {
        QWidget* active = QApplication::activeModalWidget();
        if (!active || active == last || !active->isVisible())
            return;
        last = active;
        const std::string caption = active->windowTitle().toStdString();
        captions.push_back(caption);
        if (next < steps.size() && steps[next].caption == caption) {
            // Run outside this timer's slot: a step that opens a nested box would otherwise keep
            // the timer from firing inside that box's loop.
            auto& action = steps[next++].action;
            QPointer<QWidget> window = active;
            QTimer::singleShot(0, [action, window] {
                if (window)
                    action(*window);
            });
        }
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
