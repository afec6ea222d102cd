// Termination signals through a self-pipe, and the loss of a native window seen in X's events.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/session_events.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

int signal_pipe[2] = {-1, -1};
std::function<void(int)> termination_action;

// All a signal handler may safely do: one byte into the pipe. A full pipe already holds an
// ending that the loop has yet to see, so a lost byte loses nothing.
void on_signal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
    errno = saved;
}

void read_signals() {
    unsigned char bytes[64];
    ssize_t got;
    while ((got = ::read(signal_pipe[0], bytes, sizeof bytes)) > 0 || (got < 0 && errno == EINTR))
        for (ssize_t i = 0; i < got; ++i)
            if (termination_action)
                termination_action(bytes[i]);
}

class WindowLossFilter : public QAbstractNativeEventFilter {
  public:
    QPointer<QWidget> window;
    std::function<void()> on_loss;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !window)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        // When Qt destroys the window itself it has forgotten its id by the time the event comes.
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (window->internalWinId() == 0 || destroyed->window != window->internalWinId())
            return false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [action = on_loss] { action(); }, Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

bool on_termination_signal(std::function<void(int)> on_end) {
    termination_action = std::move(on_end);
    if (signal_pipe[0] < 0) {
        if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, read_signals);
    }
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the rest of the program never sees EINTR for it
    bool ok = true;
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        // A signal ignored by whoever started us stays ignored: nohup, or a background job of a
        // script, asked for exactly that.
        struct sigaction old {};
        if (::sigaction(number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        ok = ::sigaction(number, &action, nullptr) == 0 && ok;
    }
    return ok;
}

void on_native_window_loss(QWidget* window, std::function<void()> on_loss) {
    static WindowLossFilter* filter = nullptr;
    if (!filter) {
        filter = new WindowLossFilter;
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
    filter->window = window;
    filter->on_loss = std::move(on_loss);
}
