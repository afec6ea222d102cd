#pragma once
// The message boxes a test's code shows: listed as they appear and, unless the test answers them
// itself, answered at once as their Escape key would.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <string>
#include <vector>

struct ShownMessage {
    std::string text;
    std::string caption;
    QMessageBox::Icon icon;
};

// Every box shown while a BoxCatcher lives, in order.
inline std::vector<ShownMessage> shown_messages;

class BoxCatcher : public QObject {
  public:
    explicit BoxCatcher(bool answer = true) : answer_(answer) {
        shown_messages.clear();
        QApplication::instance()->installEventFilter(this);
    }
    ~BoxCatcher() override { QApplication::instance()->removeEventFilter(this); }
    BoxCatcher(const BoxCatcher&) = delete;
    BoxCatcher& operator=(const BoxCatcher&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box)
            return false;
        shown_messages.push_back(ShownMessage{box->text().toStdString(), box->windowTitle().toStdString(), box->icon()});
        if (answer_) {
            const QPointer<QMessageBox> shown = box;
            QTimer::singleShot(0, box, [shown] {
                if (shown)
                    shown->done(0);
            });
        }
        return false;
    }

  private:
    bool answer_;
};
