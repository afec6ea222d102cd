// Termination signals reach the program through its event loop.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/session_events.h"

namespace {

std::vector<int> received;

void wait_for(std::size_t count) {
    QElapsedTimer waited;
    waited.start();
    while (received.size() < count && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

TEST(SessionEventsTest, EachSignalRunsTheActionOnceFromTheLoop) {
    ASSERT_TRUE(on_termination_signal([](int number) { received.push_back(number); }));
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        received.clear();
        std::raise(number);
        EXPECT_TRUE(received.empty()) << sigabbrev_np(number) << ": not inside the handler";
        wait_for(1);
        EXPECT_EQ(received, std::vector<int>{number}) << sigabbrev_np(number);
    }
}
